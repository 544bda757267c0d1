; Runtime library: the heap of ALLOCATE, MARK, RELEASE and MEMAVAIL.
;
; The heap is the RAM from RHBASE up to RHTOP (below the interrupt
; vectors); RHEAP is its next free byte, RHEND its end. Cells that do not
; describe a heap inside that range (as after a start-up) are set to the
; whole, empty heap.

; RHCHK: makes the heap cells valid. Keeps X and Y.
RHCHK    LDD RHEND
         CPD #RHTOP
         BHI RHCHK1
         CPD #RHBASE
         BLO RHCHK1
         LDD RHEAP
         CPD #RHBASE
         BLO RHCHK1
         CPD RHEND
         BLS RHCHK9
RHCHK1   LDD #RHBASE
         STD RHEAP
         LDD #RHTOP
         STD RHEND
RHCHK9   RTS

; RINIT: empties the heap (for the start of a program)
RINIT    LDD #RHBASE
         STD RHEAP
         LDD #RHTOP
         STD RHEND
         RTS

; entry 56: ALLOCATE(VAR p, n): p := n bytes of the heap, NIL if there is
; no room (n is taken unsigned)
R56      JSR RHCHK
         TSY                     ; 2 n, 4 the address of p
         LDD RHEAP
         ADDD 2,Y
         BCS R56N
         CPD RHEND
         BHI R56N
         PSHB
         PSHA
         LDX 4,Y
         LDD RHEAP
         STD 0,X
         PULA
         PULB
         STD RHEAP
         BRA R56X
R56N     LDX 4,Y
         CLR 0,X
         CLR 1,X
R56X     LDAB #4
         JMP REXIT

; entry 57: MARK(VAR p): p := the heap's next free byte
R57      JSR RHCHK
         TSY
         LDX 2,Y
         LDD RHEAP
         STD 0,X
         LDAB #2
         JMP REXIT

; entry 58: RELEASE(VAR p): the heap from p on is free again; a p outside
; the used heap changes nothing
R58      JSR RHCHK
         TSY
         LDX 2,Y
         LDD 0,X
         CPD #RHBASE
         BLO R58X
         CPD RHEAP
         BHI R58X
         STD RHEAP
R58X     LDAB #2
         JMP REXIT

; entry 59: MEMAVAIL: the free bytes of the heap
R59      JSR RHCHK
         PULX
         LDD RHEND
         SUBD RHEAP
         PSHB
         PSHA
         JMP 0,X
