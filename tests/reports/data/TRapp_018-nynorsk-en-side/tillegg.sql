UPDATE Skole SET Malform = 'NN', ElevFriTekst1Tittel = 'Aktivitet' WHERE Id = 1;
