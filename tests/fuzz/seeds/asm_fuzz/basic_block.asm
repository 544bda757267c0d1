 LDAA A%
 LDX #S$
 VS 2
Q RMB 1
 LDD #5+3*2/1-1
 ENDASS
