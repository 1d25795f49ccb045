UPDATE OppsettEtikett SET VisRamme = FALSE, FontFet = FALSE, AntKolonner = 2, AvstandHorisontalt = 100, FontStørrelse = 9 WHERE SkoleId = 1;
