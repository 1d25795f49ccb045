INSERT INTO SkoleAr (SkoleId, SkoleAr) VALUES (1, '2002-2003');
UPDATE Skole SET SkoleAr = '2002-2003' WHERE Id = 1;
UPDATE Klasse SET SkoleAr = '2002-2003' WHERE Id = 9001;
UPDATE ElevAr SET SkoleAr = '2002-2003' WHERE KlasseId = 9001;
UPDATE Skole SET Malform = 'NN' WHERE Id = 1;
