REM Arrays of one to three dimensions and of every type
DIM A%(5)
DIM M(2,3)
DIM Q%(1,2,3)
DIM S$(3)
FOR I%=0 TO 5:A%(I%)=I%*I%:NEXT I%
R%=A%(4)+A%(5):IF R%<>41 THEN PRINT "#FEHLER A%"
FOR I%=0 TO 2:FOR J%=0 TO 3:M(I%,J%)=I%*10+J%:NEXT J%:NEXT I%
IF M(1,2)<>12 THEN PRINT "#FEHLER M(1,2)"
IF M(2,3)<>23 THEN PRINT "#FEHLER M(2,3)"
N%=0
FOR I%=0 TO 1:FOR J%=0 TO 2:FOR K%=0 TO 3
N%=N%+1:Q%(I%,J%,K%)=N%
NEXT K%:NEXT J%:NEXT I%
IF Q%(0,1,0)<>5 THEN PRINT "#FEHLER Q%(0,1,0)"
IF Q%(1,2,3)<>24 THEN PRINT "#FEHLER Q%(1,2,3)"
IF ADDR(Q%(0,0,3))-ADDR(Q%(0,0,0))<>6 THEN PRINT "#FEHLER ADDR"
S$(0)="NULL":S$(3)="DREI"
S$(1)=S$(0)+S$(3)
PRINT "#";S$(1);S$(2);"|"
PRINT "#ENDE"
