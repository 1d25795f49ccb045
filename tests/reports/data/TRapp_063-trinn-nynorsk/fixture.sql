UPDATE Skole SET Malform = 'NN' WHERE Id = 1;
INSERT INTO Klasse (Id, SkoleId, SkoleAr, KlasseTrinn, KlasseNavn) VALUES (9011, 1, '2010-2011', 3, '3A');
INSERT INTO Klasse (Id, SkoleId, SkoleAr, KlasseTrinn, KlasseNavn) VALUES (9012, 1, '2010-2011', 4, '4A');
INSERT INTO Elev (Id, Etternavn, Fornavn, SkoleId, Født) VALUES (9111, 'Lie', 'Tom', 1, '2002-10-10');
INSERT INTO Elev (Id, Etternavn, Fornavn, SkoleId) VALUES (9112, 'Moe', 'Mia', 1);
INSERT INTO ElevAr (Id, ElevId, SkoleAr, KlasseId, Nr, SkoleId, SFOPlasstørrelse) VALUES (9211, 9111, '2010-2011', 9012, 1, 1, 80);
INSERT INTO ElevAr (Id, ElevId, SkoleAr, KlasseId, Nr, SkoleId, SFOPlasstørrelse) VALUES (9212, 9112, '2010-2011', 9011, 1, 1, 80);
