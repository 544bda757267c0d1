REM Ein kurzer Rundgang durch das Basic: mit B uebersetzen, mit X starten.
REM Variablen: A% ganze Zahl, X reelle Zahl, S$ Text; Felder mit DIM.
DIM QUADRAT%(10)
DEF FLAECHE(R)=3.14159*R*R
PRINT "Hallo vom 68HC11!"
REM FOR-Schleife und Feld
FOR I%=1 TO 10
  QUADRAT%(I%)=I%*I%
NEXT I%
PRINT "7 zum Quadrat: ";QUADRAT%(7)
REM reelle Zahlen mit Breite und Nachkommastellen
PRINT "Kreis mit Radius 2: ";FLAECHE(2)\8\3
REM Texte: STRLENGTH setzt die Laenge neuer Textvariablen (sonst 20)
STRLENGTH 40
S$="Basic"
S$=S$+" auf der Platine"
PRINT S$;" hat ";LEN(S$);" Zeichen, links: ";LEFT$(S$,5)
REM WHILE, REPEAT und IFL
N%=1
WHILE N%<100:N%=N%*2:WEND
IFL N%=128
THEN
  PRINT "Zweierpotenz: ";N%
ELSE
  PRINT "unerwartet: ";N%
ENDIF
REM DATA lesen, Unterprogramm mit GOSUB
RESTORE TIERE
FOR I%=1 TO 3
  READ T$
  GOSUB ZEIGE
NEXT I%
REM ON ... GOTO waehlt nach einer Zahl
K%=2
ON K% GOTO EINS,ZWEI
EINS: PRINT "eins":GOTO WEITER
ZWEI: PRINT "zwei"
WEITER: PRINT "Taste druecken: ";
GET K$
PRINT "Taste ";K$;" hat den Code ";ASC(K$)
END
ZEIGE: PRINT "  Tier: ";T$
RETURN
TIERE: DATA "Hund", "Katze", "Maus"
