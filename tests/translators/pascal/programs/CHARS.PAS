PROGRAM zeichen;
{ Everything here is written with WRITECHR and WRITELN alone. }
TYPE farbe = (ROT, GELB, BLAU);
VAR i, j : INTEGER; c : CHAR; f : farbe;
    feld : ARRAY [1..5] OF INTEGER;
    p : RECORD x, y : INTEGER END;

PROCEDURE ziffer(d : INTEGER);
BEGIN
  CASE d OF
    0: WRITECHR('0'); 1: WRITECHR('1'); 2: WRITECHR('2'); 3: WRITECHR('3');
    4: WRITECHR('4'); 5: WRITECHR('5'); 6: WRITECHR('6'); 7: WRITECHR('7');
    8: WRITECHR('8'); 9: WRITECHR('9')
  END
END;

{ a number in decimal, by repeated subtraction }
PROCEDURE zahl(n : INTEGER);
VAR q : INTEGER;
BEGIN
  IF n < 0 THEN BEGIN WRITECHR('-'); n := -n END;
  q := 0;
  WHILE n >= 10 DO BEGIN n := n - 10; q := q + 1 END;
  IF q > 0 THEN zahl(q);
  ziffer(n)
END;

FUNCTION fib(n : INTEGER) : INTEGER;
BEGIN
  IF n < 2 THEN fib := n ELSE fib := fib(n - 1) + fib(n - 2)
END;

PROCEDURE tausche(VAR a, b : INTEGER);
VAR h : INTEGER;
BEGIN h := a; a := b; b := h END;

BEGIN
  FOR c := 'A' TO 'J' DO WRITECHR(c);
  WRITELN;
  zahl(fib(20)); WRITECHR(' '); zahl(-1234); WRITECHR(' '); zahl(30000 + 10000);
  WRITELN;
  FOR i := 1 TO 5 DO feld[i] := i + i;
  j := 0;
  FOR i := 5 DOWNTO 1 DO j := j + feld[i];
  p.x := 7; p.y := 9; tausche(p.x, p.y);
  zahl(j); WRITECHR(' '); zahl(p.x); WRITECHR(' '); zahl(p.y);
  WRITELN;
  FOR f := ROT TO BLAU DO
    CASE f OF ROT: WRITECHR('r'); GELB: WRITECHR('g') ELSE WRITECHR('b') END;
  i := 1;
  REPEAT i := i + i UNTIL i > 500;
  WRITECHR(' '); zahl(i);
  WRITELN
END.
