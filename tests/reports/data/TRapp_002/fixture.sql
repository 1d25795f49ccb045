INSERT INTO Poststed (Postnr, Poststed) VALUES ('X001', 'Bygda');
INSERT INTO Lerer (Id, Etternavn, Fornavn, SkoleId, Sluttet, Initialer, Adresse, PostNr, Telefon, Mobil, Epost, OffEpost, Født, PersonNr, Kode) VALUES (9301, 'Lund', 'Lise', 1, FALSE, 'LL', 'Skoleveien 2', 'X001', '5555', '9999', 'lise@skole.no', 'lise@kommune.no', '1970-05-06', '12345', 'LÆR');
INSERT INTO Lerer (Id, Etternavn, Fornavn, SkoleId, Sluttet, Initialer, PostNr, Epost, Kode) VALUES (9302, 'Vaktmester', NULL, 1, NULL, 'VM', 'X999', 'vakt@skole.no', 'DRIFT');
INSERT INTO Lerer (Id, Etternavn, Fornavn, SkoleId, Sluttet, Initialer) VALUES (9303, 'Borte', 'Bjørn', 1, TRUE, 'BB');
INSERT INTO Lerer (Id, Etternavn, Fornavn, SkoleId, Sluttet, Initialer) VALUES (9304, 'Annen', 'Skole', 2, FALSE, 'AS');
