PROGRAM teilber;
{ values of a BYTE subrange as the right operand of an operator }
TYPE klein = 0..200; gross = 1000..1100;
VAR i : INTEGER; b : BYTE; kl : klein; g : gross;

PROCEDURE zahl(n : INTEGER);
BEGIN WRITECHR(' '); WRITEINT(n, 0) END;

BEGIN
  kl := 199; b := 250; g := 1050;
  zahl(1 + kl); zahl(b + kl); zahl(1000 - kl);
  i := 3; zahl(i * kl); zahl(400 DIV kl); zahl(400 MOD kl);
  zahl(1 + g); i := kl; zahl(i);
  IF 198 < kl THEN WRITECHR('T') ELSE WRITECHR('F');
  WRITELN
END.
