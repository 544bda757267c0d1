PROGRAM forende;
{ FOR loops whose last value is the end of the control variable's range.
  Each loop must end after its last value; one that runs on is cut after
  twenty rounds. }
TYPE farbe = (ROT, GRUEN, BLAU);
CONST oben = 32767; unten = -32768;
VAR runden : INTEGER;

PROCEDURE zahl(n : INTEGER);
BEGIN WRITECHR(' '); WRITEINT(n, 0) END;

PROCEDURE trenner;
BEGIN WRITESTR(' /', 0); runden := 0 END;

PROCEDURE schleifen(art : INTEGER);
VAR b, n : BYTE; f, g : farbe; c : CHAR; i, m : INTEGER;
  PROCEDURE zeige(k : INTEGER);
  BEGIN
    zahl(k); runden := runden + 1;
    IF runden > 20 THEN BEGIN WRITESTR(' ...', 0); EXIT(schleifen) END
  END;
  PROCEDURE farbwert(k : farbe);
  BEGIN
    CASE k OF ROT: zeige(0); GRUEN: zeige(1); BLAU: zeige(2) ELSE zeige(9) END
  END;
BEGIN
  runden := 0;
  CASE art OF
  1: BEGIN
    FOR b := 2 DOWNTO 0 DO zeige(b);
    trenner;
    FOR b := 253 TO 255 DO zeige(b);
    trenner;
    n := 255; FOR b := 254 TO n DO zeige(b);
    trenner;
    n := 0; FOR b := 1 DOWNTO n DO zeige(b);
    trenner;
    n := 3; FOR b := 1 TO n DO zeige(b);
    zahl(b);
    trenner;
    FOR b := 1 TO 0 DO zeige(b);
    FOR b := 255 TO 255 DO zeige(b);
    FOR b := 0 DOWNTO 0 DO zeige(b)
  END;
  2: BEGIN
    FOR f := BLAU DOWNTO ROT DO farbwert(f);
    trenner;
    FOR f := ROT TO BLAU DO farbwert(f);
    trenner;
    g := ROT; FOR f := BLAU DOWNTO g DO farbwert(f);
    trenner;
    FOR c := #253 TO #255 DO zeige(ORD(c));
    trenner;
    FOR c := 'b' DOWNTO #0 DO IF c < #2 THEN zeige(ORD(c))
  END;
  3: BEGIN
    FOR i := 32765 TO oben DO zeige(i);
    trenner;
    FOR i := -32766 DOWNTO unten DO zeige(i);
    trenner;
    m := 32767; FOR i := 32766 TO m DO zeige(i);
    trenner;
    m := unten; FOR i := m + 1 DOWNTO m DO zeige(i);
    trenner;
    FOR i := -2 TO 2 DO zeige(i);
    zahl(i);
    trenner;
    FOR i := 5 DOWNTO 6 DO zeige(i)
  END
  END
END;

BEGIN
  schleifen(1); WRITELN;
  schleifen(2); WRITELN;
  schleifen(3); WRITELN
END.
