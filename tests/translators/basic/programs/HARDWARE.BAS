REM Runtime calls for the board: cursor, watchdog, clock
GOTOXY 1,1
PRINT "#CURSOR"
COPRESET
DIM T%(7)
SETCLOCK T%
READCLOCK T%
PRINT "#ENDE"
