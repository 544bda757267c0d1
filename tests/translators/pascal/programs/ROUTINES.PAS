PROGRAM routinen;
VAR ergebnis, n : INTEGER; t : STRING;

PROCEDURE zahl(n : INTEGER);
BEGIN WRITECHR(' '); WRITEINT(n, 0) END;

FUNCTION fib(n : INTEGER) : INTEGER;
BEGIN
  IF n < 2 THEN fib := n ELSE fib := fib(n - 1) + fib(n - 2)
END;

PROCEDURE aussen(a : INTEGER);
VAR summe : INTEGER;
  PROCEDURE innen(b : INTEGER);
  BEGIN
    summe := summe + a * b
  END;
BEGIN
  summe := 0;
  innen(1); innen(2); innen(3);
  zahl(summe)
END;

PROCEDURE tausche(VAR x, y : INTEGER);
VAR h : INTEGER;
BEGIN h := x; x := y; y := h END;

PROCEDURE spaeter(n : INTEGER); FORWARD;

PROCEDURE frueher(n : INTEGER);
BEGIN
  IF n > 0 THEN BEGIN zahl(n); spaeter(n - 1) END
END;

PROCEDURE spaeter(n : INTEGER);
VAR doppelt : INTEGER;
BEGIN
  doppelt := n * 2;
  IF n > 0 THEN BEGIN zahl(doppelt); frueher(n - 1) END
END;

FUNCTION gruss(name : STRING) : STRING;
BEGIN gruss := CONCAT('Hallo ', name) END;

FUNCTION suche(n : INTEGER) : INTEGER;
VAR k : INTEGER;
  PROCEDURE pruefe(k : INTEGER);
  BEGIN
    IF k * k > n THEN BEGIN suche := k; EXIT(suche) END
  END;
BEGIN
  suche := -1;
  FOR k := 1 TO 100 DO pruefe(k)
END;

FUNCTION zehner(n : INTEGER) : INTEGER;
  PROCEDURE punkt; BEGIN WRITECHR('.') END;
VAR lokal : INTEGER;
  PROCEDURE setze; BEGIN zehner := n * 10 + lokal END;
BEGIN lokal := 7; punkt; setze END;

FUNCTION wahl(k : INTEGER) : STRING;
BEGIN
  IF k = 1 THEN BEGIN wahl := 'eins'; EXIT(wahl) END;
  IF k = 2 THEN BEGIN wahl := 'zwei'; EXIT(wahl) END;
  wahl := 'viele'
END;

FUNCTION klammer(k : INTEGER) : STRING;
  PROCEDURE frueh;
  BEGIN klammer := CONCAT(CONCAT('(', wahl(k)), ')'); EXIT(klammer) END;
BEGIN
  IF k < 3 THEN frueh;
  klammer := '-'
END;

BEGIN
  zahl(fib(10));
  aussen(2);
  WRITELN;
  ergebnis := 1; n := 2;
  tausche(ergebnis, n);
  zahl(ergebnis); zahl(n);
  frueher(4);
  WRITELN;
  t := gruss('Welt');
  WRITESTR(t, 0);
  zahl(suche(50));
  zahl(zehner(3));
  WRITELN;
  FOR n := 1 TO 3 DO BEGIN
    WRITESTR(wahl(n), 0); WRITECHR(' ');
    WRITESTR(CONCAT(klammer(n), wahl(n)), 0); WRITECHR(' ')
  END;
  WRITELN
END.
