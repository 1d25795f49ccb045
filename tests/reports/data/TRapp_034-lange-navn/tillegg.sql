INSERT INTO Elev (Id, Etternavn, Fornavn, SkoleId, Født) VALUES (9109, 'Kristiansen-Fossheim', 'Sebastian Alexander', 1, '1996-05-06');
INSERT INTO ElevAr (Id, ElevId, SkoleAr, KlasseId, Nr, SkoleId, Sluttet) VALUES (9209, 9109, '2010-2011', 9002, 9, 1, FALSE);
