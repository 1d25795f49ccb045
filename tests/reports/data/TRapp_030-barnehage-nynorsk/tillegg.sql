UPDATE Skole SET SkoleType = 'BA', Malform = 'NN' WHERE Id = 1;
