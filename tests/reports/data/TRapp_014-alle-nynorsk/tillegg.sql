UPDATE Skole SET Malform = 'NN' WHERE Id = 1;
