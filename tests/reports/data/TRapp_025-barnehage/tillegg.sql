UPDATE Skole SET SkoleType = 'BA' WHERE Id = 1;
