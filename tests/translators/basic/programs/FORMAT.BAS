REM Number formats of PRINT and STR$
X=12.5:A%=-7
PRINT "#";A%;"|";X;"|";0.25
PRINT "#";X\8\3;"|";A%\4;"|";X\10
PRINT "#";STR$(X);"|";STR$(X\8\2);"|";STR$(-1.5\6)
PRINT "#ENDE"
