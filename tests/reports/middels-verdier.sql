-- Values between the fixtures' short ones and the long ones: names and addresses of the length
-- most real ones have (a last name of 12 and first names of 13 characters, an address of 28),
-- telephone numbers of eight digits. An empty value stays empty.
UPDATE Elev SET Etternavn = SUBSTR(TRIM(Etternavn) || '-Kristiansen', 1, 12)
WHERE LENGTH(TRIM(Etternavn)) BETWEEN 1 AND 11;
UPDATE Elev SET Fornavn = SUBSTR(TRIM(Fornavn) || ' Alexander', 1, 13)
WHERE LENGTH(TRIM(Fornavn)) BETWEEN 1 AND 12;
UPDATE Foresatt SET Etternavn = SUBSTR(TRIM(Etternavn) || '-Kristiansen', 1, 12)
WHERE LENGTH(TRIM(Etternavn)) BETWEEN 1 AND 11;
UPDATE Foresatt SET Fornavn = SUBSTR(TRIM(Fornavn) || ' Elisabeth', 1, 13)
WHERE LENGTH(TRIM(Fornavn)) BETWEEN 1 AND 12;
UPDATE Foresatt SET Navn = SUBSTR(TRIM(Navn) || ' Kristiansen Elisabeth', 1, 26)
WHERE LENGTH(TRIM(Navn)) BETWEEN 1 AND 25;
UPDATE Lerer SET Etternavn = SUBSTR(TRIM(Etternavn) || '-Johannessen', 1, 12)
WHERE LENGTH(TRIM(Etternavn)) BETWEEN 1 AND 11;
UPDATE Lerer SET Fornavn = SUBSTR(TRIM(Fornavn) || ' Karl-Fredrik', 1, 13)
WHERE LENGTH(TRIM(Fornavn)) BETWEEN 1 AND 12;
UPDATE Elev SET Adresse = SUBSTR(TRIM(Adresse) || ', leilighet H0304', 1, 28)
WHERE LENGTH(TRIM(Adresse)) BETWEEN 1 AND 27;
UPDATE Foresatt SET Adresse = SUBSTR(TRIM(Adresse) || ', leilighet H0304', 1, 28)
WHERE LENGTH(TRIM(Adresse)) BETWEEN 1 AND 27;
UPDATE Lerer SET Adresse = SUBSTR(TRIM(Adresse) || ', leilighet H0304', 1, 28)
WHERE LENGTH(TRIM(Adresse)) BETWEEN 1 AND 27;
UPDATE Elev SET Telefon = SUBSTR(TRIM(Telefon) || '98765432', 1, 8)
WHERE LENGTH(TRIM(Telefon)) BETWEEN 1 AND 7;
UPDATE Elev SET Mobil = SUBSTR(TRIM(Mobil) || '98765432', 1, 8)
WHERE LENGTH(TRIM(Mobil)) BETWEEN 1 AND 7;
UPDATE Foresatt SET Dag = SUBSTR(TRIM(Dag) || '98765432', 1, 8)
WHERE LENGTH(TRIM(Dag)) BETWEEN 1 AND 7;
UPDATE Foresatt SET Kveld = SUBSTR(TRIM(Kveld) || '98765432', 1, 8)
WHERE LENGTH(TRIM(Kveld)) BETWEEN 1 AND 7;
UPDATE Foresatt SET Mobil = SUBSTR(TRIM(Mobil) || '98765432', 1, 8)
WHERE LENGTH(TRIM(Mobil)) BETWEEN 1 AND 7;
UPDATE Lerer SET Telefon = SUBSTR(TRIM(Telefon) || '98765432', 1, 8)
WHERE LENGTH(TRIM(Telefon)) BETWEEN 1 AND 7;
UPDATE Lerer SET Mobil = SUBSTR(TRIM(Mobil) || '98765432', 1, 8)
WHERE LENGTH(TRIM(Mobil)) BETWEEN 1 AND 7;
