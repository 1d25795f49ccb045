INSERT INTO Poststed (Postnr, Poststed) VALUES ('X001', 'Bygda');
INSERT INTO Gruppe (Id, SkoleId, SkoleAr, Navn) VALUES (9601, 1, '2010-2011', 'Kor');
INSERT INTO Lerer (Id, Etternavn, Fornavn, SkoleId, Sluttet, Adresse, PostNr) VALUES (9301, 'Lund', 'Lise', 1, FALSE, 'Skoleveien 2', 'X001');
INSERT INTO Lerer (Id, Etternavn, Fornavn, SkoleId, Sluttet, PostNr) VALUES (9302, 'Vaktmester', NULL, 1, NULL, 'X999');
INSERT INTO Lerer (Id, Etternavn, Fornavn, SkoleId, Sluttet, Adresse) VALUES (9303, 'Borte', 'Bjørn', 1, TRUE, 'Langt vekk');
INSERT INTO Lerer (Id, Etternavn, Fornavn, SkoleId, Sluttet) VALUES (9304, 'Annen', 'Skole', 2, FALSE);
INSERT INTO LererGruppe (Id, GruppeId, LererId, SkoleId) VALUES (9801, 9601, 9301, 1);
