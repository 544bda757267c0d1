PROGRAM reell;
VAR r, s : REAL; i : INTEGER;

{ a real to three decimals, rounded, as an integer }
PROCEDURE zeige(x : REAL);
BEGIN
  WRITECHR(' ');
  IF x < 0.0 THEN WRITEINT(-TRUNC(-x * 1000.0 + 0.5), 0)
  ELSE WRITEINT(TRUNC(x * 1000.0 + 0.5), 0)
END;

BEGIN
  r := 1.5; s := 2.25;
  zeige(r + s); zeige(r - s); zeige(r * s); zeige(s / r); zeige(-r);
  WRITELN;
  zeige(SQRT(16.0)); zeige(SQR(3.0)); zeige(FLOAT(7) / 2.0);
  i := TRUNC(7.9); WRITECHR(' '); WRITEINT(i, 0);
  zeige(FRAC(2.75));
  WRITELN;
  IF r < s THEN WRITECHR('<');
  IF s > r THEN WRITECHR('>');
  IF r = 1.5 THEN WRITECHR('=');
  IF r <> s THEN WRITECHR('#');
  zeige(SIN(0.0)); zeige(COS(0.0)); zeige(EXP(0.0)); zeige(LN(1.0));
  zeige(ARCTAN(1.0) * 4.0);
  WRITELN
END.
