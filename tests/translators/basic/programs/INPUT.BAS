REM INPUT and GET with keys from the script
INPUT "ZAHL";A%
INPUT X,S$
GET K$
PRINT "#";S$;"|";K$;"|";CHR$(48+LEN(K$))
IF A%<>42 THEN PRINT "#FEHLER A%"
IF X<>3.5 THEN PRINT "#FEHLER X"
PRINT "#ENDE"
