PROGRAM anweisungen;
VAR i, j : INTEGER; b : BYTE; c : CHAR;
    f : (ROT, GRUEN, BLAU);
LABEL 10;

PROCEDURE zahl(n : INTEGER);
BEGIN WRITECHR(' '); WRITEINT(n, 0) END;

BEGIN
  { IF }
  i := 5;
  IF i > 3 THEN zahl(1) ELSE zahl(0);
  IF i < 3 THEN zahl(0) ELSE zahl(2);
  IF i = 5 THEN IF i <> 5 THEN zahl(0) ELSE zahl(3);
  WRITELN;
  { WHILE and REPEAT }
  i := 0; j := 0;
  WHILE i < 5 DO BEGIN i := i + 1; j := j + i END;
  zahl(j);
  i := 1;
  REPEAT i := i * 3 UNTIL i > 100;
  zahl(i);
  WRITELN;
  { FOR }
  FOR i := 1 TO 5 DO zahl(i);
  FOR b := 3 DOWNTO 1 DO zahl(b);
  FOR c := 'a' TO 'e' DO WRITECHR(c);
  j := 0;
  FOR i := 10 TO 1 DO j := j + 1;
  zahl(j);
  WRITELN;
  { CASE }
  FOR i := 1 TO 4 DO
    CASE i OF
      1: zahl(10);
      2, 3: zahl(20)
    ELSE zahl(30)
    END;
  FOR f := ROT TO BLAU DO
    CASE f OF ROT: WRITECHR('r'); GRUEN: WRITECHR('g'); BLAU: WRITECHR('b') END;
  c := 'x';
  CASE c OF 'x', 'y': WRITECHR('1') ELSE WRITECHR('2') END;
  WRITELN;
  { GOTO }
  i := 0;
  10: i := i + 1;
  IF i < 3 THEN GOTO 10;
  zahl(i);
  WRITELN
END.
