INSERT INTO Lerer (Id, Etternavn, Fornavn, SkoleId, Sluttet, Født) VALUES (9301, 'Lund', 'Lise', 1, FALSE, '1970-12-20');
INSERT INTO Lerer (Id, Etternavn, Fornavn, SkoleId, Sluttet, Født) VALUES (9302, 'Berg', 'Berit', 1, NULL, '1980-12-20');
INSERT INTO Lerer (Id, Etternavn, Fornavn, SkoleId, Sluttet, Født) VALUES (9303, 'Aas', 'Arne', 1, FALSE, '1960-12-20');
INSERT INTO Lerer (Id, Etternavn, Fornavn, SkoleId, Sluttet, Født) VALUES (9304, 'Dahl', 'Dag', 1, FALSE, '1975-01-02');
INSERT INTO Lerer (Id, Etternavn, Fornavn, SkoleId, Sluttet, Født) VALUES (9305, 'Borte', 'Bjørn', 1, TRUE, '1975-03-02');
INSERT INTO Lerer (Id, Etternavn, Fornavn, SkoleId, Sluttet) VALUES (9306, 'Udatert', 'Ulf', 1, FALSE);
