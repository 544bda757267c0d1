PROGRAM test;
CONST max = 10; name = 'Hallo'; cr = #13; neg = -5;
TYPE farbe = (ROT, GRUEN, BLAU);
     p = ^knoten;
     knoten = RECORD wert : INTEGER; next : p END;
     feld = ARRAY [1..10] OF INTEGER;
VAR i, j : INTEGER; b : BYTE; c : CHAR; s : STRING; r : REAL;
    f : feld; k : farbe; m : SET OF CHAR; q : p; ok : BOOLEAN;
    a2 : ARRAY [1..4] OF ARRAY [1..5] OF INTEGER;
LABEL 10;
FUNCTION fak(n : INTEGER) : INTEGER;
BEGIN
  IF n <= 1 THEN fak := 1 ELSE fak := n * fak(n - 1)
END;
PROCEDURE swap(VAR x, y : INTEGER);
VAR t : INTEGER;
BEGIN t := x; x := y; y := t END;
BEGIN
  i := 1; j := 2; swap(i, j);
  FOR i := 1 TO max DO f[i] := i * i;
  WHILE i > 0 DO i := i - 1;
  REPEAT i := i + 1 UNTIL i = 10;
  CASE k OF ROT: i := 1; GRUEN, BLAU: i := 2 ELSE i := 3 END;
  s := CONCAT(name, 'Welt');
  c := s[1];
  r := 1.5 * FLOAT(i) / 2.0;
  m := ['A'..'Z', 'a'];
  IF c IN m THEN WRITECHR(c);
  ALLOCATE(q, SIZEOF(knoten));
  q^.wert := 5; q^.next := NIL;
  a2[2, 3] := 7;
  WRITEINT(fak(5), 6); WRITELN;
  ok := (i < j) AND NOT (b = 3);
  10: TRON; TROFF;
  IF i = 0 THEN GOTO 10;
  STOP
END.
