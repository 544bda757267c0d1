; Runtime library: the heap of ALLOCATE, MARK, RELEASE and MEMAVAIL.
;
; The heap is the RAM from RHBASE up to RHTOP (below the interrupt
; vectors); RHEAP is its next free byte, RHEND its end. Cells that do not
; describe a heap inside that range (as after a start-up) are set to the
; whole, empty heap.

; RHCHK: makes the heap cells valid. Keeps X and Y.
; RINIT: empties the heap (for the start of a program).
RHCHK    LDD RHEND
         CPD #RHTOP
         BHI RINIT
         CPD #RHBASE
         BLO RINIT
         LDD RHEAP
         CPD #RHBASE
         BLO RINIT
         CPD RHEND
         BLS RHCHK9
RINIT    LDD #RHBASE
         STD RHEAP
         LDD #RHTOP
         STD RHEND
RHCHK9   RTS

; entry 56: ALLOCATE(VAR p, n): p := n bytes of the heap, NIL if there is
; no room (n is taken unsigned)
R56      BSR RHCHK
         TSY                     ; 2 n, 4 the address of p
         LDD RHEAP
         ADDD 2,Y
         BCS R56N
         CPD RHEND
         BHI R56N
         LDX RHEAP               ; p := the old free byte
         STD RHEAP
         XGDX
         BRA R56P
R56N     CLRA                    ; no room: p := NIL
         CLRB
R56P     LDX 4,Y
         STD 0,X
         JMP REXIT4

; entry 57: MARK(VAR p): p := the heap's next free byte
R57      BSR RHCHK
         TSY
         LDX 2,Y
         LDD RHEAP
         STD 0,X
R57X     JMP REXIT2

; entry 58: RELEASE(VAR p): the heap from p on is free again; a p outside
; the used heap changes nothing
R58      BSR RHCHK
         TSY
         LDX 2,Y
         LDD 0,X
         CPD #RHBASE
         BLO R57X
         CPD RHEAP
         BHI R57X
         STD RHEAP
         BRA R57X

; entry 59: MEMAVAIL: the free bytes of the heap
R59      BSR RHCHK
         PULX
         LDD RHEND
         SUBD RHEAP
         PSHB
         PSHA
         JMP 0,X
