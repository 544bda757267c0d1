PROGRAM typen;
TYPE farbe = (ROT, GRUEN, BLAU);
     punkt = RECORD x, y : INTEGER; name : CHAR END;
     liste = ^knoten;
     knoten = RECORD wert : INTEGER; next : liste END;
VAR i, j : INTEGER; b : BYTE; c : CHAR; ok : BOOLEAN;
    f : farbe; klein : 1..10;
    feld : ARRAY [1..5] OF INTEGER;
    matrix : ARRAY [1..3] OF ARRAY [1..3] OF BYTE;
    p : punkt;
    menge : SET OF 0..31;
    buchst : SET OF CHAR;
    kopf, q : liste;
    merk : POINTER;

PROCEDURE zahl(n : INTEGER);
BEGIN WRITECHR(' '); WRITEINT(n, 0) END;

BEGIN
  { INTEGER and BYTE }
  i := 30000; i := i + 10000;
  zahl(i);
  b := 250; b := b + 10;
  zahl(b);
  i := 17; zahl(i DIV 5); zahl(i MOD 5);
  WRITELN;
  { CHAR, BOOLEAN, enumerations, subranges }
  c := 'A'; WRITECHR(c); c := CHR(ORD(c) + 2); WRITECHR(c);
  ok := (3 < 5) AND NOT (2 > 7);
  IF ok THEN WRITECHR('T') ELSE WRITECHR('F');
  f := GRUEN;
  IF f > ROT THEN WRITECHR('>');
  klein := 7; zahl(klein);
  IF klein = 7 THEN WRITECHR('=');
  WRITELN;
  { arrays and records }
  FOR i := 1 TO 5 DO feld[i] := i * 10;
  j := 0;
  FOR i := 1 TO 5 DO j := j + feld[i];
  zahl(j);
  FOR i := 1 TO 3 DO FOR j := 1 TO 3 DO matrix[i, j] := i * j;
  zahl(matrix[2, 3]); zahl(matrix[3][3]);
  p.x := 3; p.y := 4; p.name := 'P';
  zahl(p.x * p.x + p.y * p.y); WRITECHR(p.name);
  WRITELN;
  { sets }
  menge := [1, 3, 5..7];
  IF 5 IN menge THEN WRITECHR('a');
  IF NOT (4 IN menge) THEN WRITECHR('b');
  menge := menge + [4];
  IF 4 IN menge THEN WRITECHR('c');
  menge := menge - [1];
  IF NOT (1 IN menge) THEN WRITECHR('d');
  IF [3] <= menge THEN WRITECHR('e');
  buchst := ['x', 'y'];
  IF 'y' IN buchst THEN WRITECHR('f');
  IF menge * [6, 20] = [6] THEN WRITECHR('g');
  WRITELN;
  { pointers and the heap }
  MARK(merk);
  kopf := NIL;
  FOR i := 1 TO 3 DO BEGIN
    ALLOCATE(q, SIZEOF(knoten));
    q^.wert := i * 100; q^.next := kopf; kopf := q
  END;
  q := kopf;
  WHILE q <> NIL DO BEGIN zahl(q^.wert); q := q^.next END;
  RELEASE(merk);
  WRITELN
END.
