PROGRAM demo;
{ A short tour of the Pascal dialect: compile with P, run with X. }
CONST anzahl = 8;
      gruss = 'Hallo vom 68HC11!';
TYPE farbe = (ROT, GELB, GRUEN);
     punkt = RECORD x, y : INTEGER END;
     reihe = ARRAY [1..anzahl] OF INTEGER;
VAR i : INTEGER;
    f : farbe;
    p : punkt;
    r : reihe;
    s : STRING;
    z : REAL;
    vokale : SET OF CHAR;
    c : CHAR;

FUNCTION fakultaet(n : INTEGER) : INTEGER;
BEGIN
  IF n <= 1 THEN fakultaet := 1
  ELSE fakultaet := n * fakultaet(n - 1)
END;

PROCEDURE tausche(VAR a, b : INTEGER);
VAR h : INTEGER;
BEGIN
  h := a; a := b; b := h
END;

PROCEDURE zeile(t : STRING; wert : INTEGER);
BEGIN
  WRITESTR(t, 0); WRITEINT(wert, 6); WRITELN
END;

BEGIN
  WRITESTR(gruss, 0); WRITELN;

  FOR i := 1 TO anzahl DO r[i] := i * i;
  zeile('Quadrat von 8:', r[anzahl]);
  zeile('Fakultaet von 7:', fakultaet(7));

  p.x := 3; p.y := 4;
  tausche(p.x, p.y);
  zeile('x nach dem Tausch:', p.x);

  FOR f := ROT TO GRUEN DO
    CASE f OF
      ROT: WRITESTR('rot ', 0);
      GELB: WRITESTR('gelb ', 0)
    ELSE WRITESTR('gruen', 0)
    END;
  WRITELN;

  vokale := ['A', 'E', 'I', 'O', 'U'];
  s := 'PASCAL AUF DEM BOARD';
  i := 0;
  WHILE i < LENGTH(s) DO
  BEGIN
    i := i + 1;
    IF s[i] IN vokale THEN WRITECHR(s[i])
  END;
  WRITELN;

  z := SQRT(2.0);
  WRITESTR('Wurzel aus 2: ', 0); WRITEREAL(z, 10, 6, 0); WRITELN;

  i := 1;
  REPEAT i := i * 2 UNTIL i > 1000;
  zeile('Zweierpotenz > 1000:', i)
END.
