-- Long but real values, as the population register and the school's staff register give them:
-- every stored name of pupils, guardians and staff made as long as real names run (a last
-- name of 20 and first names of 19 to 21 characters, 40 together), every address 47
-- characters and every telephone number of eight digits with its country code. An empty value stays empty.
UPDATE Elev SET Etternavn = SUBSTR(TRIM(Etternavn) || '-Kristiansen-Fossheim', 1, 20)
WHERE LENGTH(TRIM(Etternavn)) BETWEEN 1 AND 19;
UPDATE Elev SET Fornavn = SUBSTR(TRIM(Fornavn) || ' Sebastian Alexander', 1, 19)
WHERE LENGTH(TRIM(Fornavn)) BETWEEN 1 AND 18;
UPDATE Foresatt SET Etternavn = SUBSTR(TRIM(Etternavn) || '-Kristiansen-Fossheim', 1, 20)
WHERE LENGTH(TRIM(Etternavn)) BETWEEN 1 AND 19;
UPDATE Foresatt SET Fornavn = SUBSTR(TRIM(Fornavn) || ' Anne-Marthe Elisabeth', 1, 19)
WHERE LENGTH(TRIM(Fornavn)) BETWEEN 1 AND 18;
UPDATE Foresatt SET Navn = SUBSTR(TRIM(Navn) || ' Kristiansen-Fossheim Anne-Marthe', 1, 40)
WHERE LENGTH(TRIM(Navn)) BETWEEN 1 AND 39;
UPDATE Lerer SET Etternavn = SUBSTR(TRIM(Etternavn) || '-Johannessen-Rødsten', 1, 19)
WHERE LENGTH(TRIM(Etternavn)) BETWEEN 1 AND 18;
UPDATE Lerer SET Fornavn = SUBSTR(TRIM(Fornavn) || ' Karl-Fredrik Bernhard', 1, 21)
WHERE LENGTH(TRIM(Fornavn)) BETWEEN 1 AND 20;
UPDATE Elev SET Adresse = SUBSTR(TRIM(Adresse) || ', oppgang 4, leilighet H0304, Slottsgate', 1, 47)
WHERE LENGTH(TRIM(Adresse)) BETWEEN 1 AND 46;
UPDATE Foresatt SET Adresse = SUBSTR(TRIM(Adresse) || ', oppgang 4, leilighet H0304, Slottsgate', 1, 47)
WHERE LENGTH(TRIM(Adresse)) BETWEEN 1 AND 46;
UPDATE Lerer SET Adresse = SUBSTR(TRIM(Adresse) || ', oppgang 4, leilighet H0304, Slottsgate', 1, 47)
WHERE LENGTH(TRIM(Adresse)) BETWEEN 1 AND 46;
UPDATE Elev SET Telefon = '+47 ' || SUBSTR(TRIM(Telefon) || '98765432', 1, 8)
WHERE LENGTH(TRIM(Telefon)) BETWEEN 1 AND 8;
UPDATE Elev SET Mobil = '+47 ' || SUBSTR(TRIM(Mobil) || '98765432', 1, 8)
WHERE LENGTH(TRIM(Mobil)) BETWEEN 1 AND 8;
UPDATE Foresatt SET Dag = '+47 ' || SUBSTR(TRIM(Dag) || '98765432', 1, 8)
WHERE LENGTH(TRIM(Dag)) BETWEEN 1 AND 8;
UPDATE Foresatt SET Kveld = '+47 ' || SUBSTR(TRIM(Kveld) || '98765432', 1, 8)
WHERE LENGTH(TRIM(Kveld)) BETWEEN 1 AND 8;
UPDATE Foresatt SET Mobil = '+47 ' || SUBSTR(TRIM(Mobil) || '98765432', 1, 8)
WHERE LENGTH(TRIM(Mobil)) BETWEEN 1 AND 8;
UPDATE Lerer SET Telefon = '+47 ' || SUBSTR(TRIM(Telefon) || '98765432', 1, 8)
WHERE LENGTH(TRIM(Telefon)) BETWEEN 1 AND 8;
UPDATE Lerer SET Mobil = '+47 ' || SUBSTR(TRIM(Mobil) || '98765432', 1, 8)
WHERE LENGTH(TRIM(Mobil)) BETWEEN 1 AND 8;
