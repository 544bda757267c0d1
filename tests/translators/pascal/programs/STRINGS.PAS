PROGRAM texte;
CONST name = 'DRAL';
VAR s, t : STRING; c : CHAR; i : INTEGER;
BEGIN
  s := 'Hallo';
  t := CONCAT(s, ' Welt');
  WRITESTR(t, 0); WRITELN;
  WRITEINT(LENGTH(t), 0); WRITECHR(' ');
  WRITEINT(POS('Welt', t), 0); WRITECHR(' ');
  WRITESTR(COPY(t, 2, 3), 0); WRITELN;
  c := t[1]; WRITECHR(c);
  WRITEINT(ORD(t[0]), 0);
  t[1] := 'h'; WRITESTR(t, 0); WRITELN;
  IF s < t THEN WRITECHR('<');
  IF s = 'Hallo' THEN WRITECHR('=');
  IF s <> name THEN WRITECHR('#');
  s := 'x'; WRITEINT(LENGTH(s), 0);
  WRITECHR(UPCASE('q'));
  WRITECHR(CHR(65));
  WRITELN;
  { a longer result keeps the 20 characters a STRING holds }
  i := 1234;
  s := CONCAT('abcdefghijklmno', 'pqrstuvwxyz');
  WRITEINT(LENGTH(s), 0); WRITECHR(' '); WRITESTR(s, 0); WRITECHR(' ');
  WRITEINT(i, 0); WRITELN;
  t := 'danach';
  WRITESTR(t, 0); WRITELN
END.
