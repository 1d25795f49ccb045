INSERT INTO Lerer (Id, Etternavn, Fornavn, Kode, SkoleId, Sluttet) VALUES (9301, 'Lid', 'Anne', 'LÆR', 1, FALSE);
INSERT INTO Lerer (Id, Etternavn, Fornavn, Kode, SkoleId, Sluttet) VALUES (9302, 'Aasen', NULL, 'LÆR', 1, NULL);
INSERT INTO Lerer (Id, Etternavn, Fornavn, Kode, SkoleId, Sluttet) VALUES (9303, 'Berg', 'Bo', 'ASS', 1, FALSE);
INSERT INTO Lerer (Id, Etternavn, Fornavn, Kode, SkoleId, Sluttet) VALUES (9304, 'Gammel', 'Gunn', 'LÆR', 1, TRUE);
