PROGRAM unterbrechung;
{ The real-time interrupt counts in an interrupt procedure. }
VAR zaehler : INTEGER;

INTERRUPT PROCEDURE takt 7;
BEGIN
  zaehler := zaehler + 1;
ASSEMBLER
  LDAA #$40
  STAA $1025
ENDASS
END;

BEGIN
  zaehler := 0;
  takt;
ASSEMBLER
  LDAA #$40
  STAA $1024
  CLI
ENDASS
  WHILE zaehler < 5 DO ;
ASSEMBLER
  SEI
  CLR $1024
ENDASS
  IF zaehler >= 5 THEN WRITECHR('J') ELSE WRITECHR('N');
  WRITELN
END.
