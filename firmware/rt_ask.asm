; Runtime library: ARCSIN and ARCCOS on the fixed-point kernels, through
; ARCTAN's (rt_atk.asm), with one rounding. Like LN in rt_lnk.asm they
; wait outside SYS6811L until the runtime has room for them
; (docs/runtime.md); the runtime tests call them as entries 96 and 97.

; RASK, RACK: ARCSIN (entry 41) and ARCCOS (entry 42) on the kernels. y =
; |x| = F * 2^e; sqrt(1 - y^2) = sqrt(4 * a * b) with a = (1 - y) / 2
; (normalised, so that near 1 it keeps its own last places) and b = (1 +
; y) / 2; the root by four Newton steps (FDIVK) from (1 + V) / 2. Then q =
; y / sqrt(1 - y^2) up to sqrt(1/2) (y not above the root), above it the
; inverse, and ARCTAN q
; from RATKU: ARCSIN = ARCTAN q (pi/2 less it for the inverse), ARCCOS
; the other way round, and for x below 0 pi less it. From 1 on in
; magnitude x counts as 1. FK+1: 1 for ARCCOS; FE+1: the shift of a.
RASK     CLRA
         BRA RASC
RACK     LDAA #1
RASC     JSR RFRAME
         LDAA FQ,X
         STAA FK+1,X
         CLR FQ,X
         LDAA FARG,X
         ANDA #$80
         TST FK+1,X
         BEQ RASC1
         TSTA                    ; ARCCOS: positive; pi less it below 0
         BEQ RASC1
         LDAA #2
         STAA FQ,X
         CLRA
RASC1    STAA FSG,X
         LDAB FARG+3,X
         BLE RASC3
         LDD #$C90F              ; from 1 on: pi/2 (ARCSIN), 0 or pi
         STD FP,X
         LDD #$DAA2
         STD FP+2,X
         LDD #1
         STD FE,X
         TST FK+1,X
         BEQ RASC2
         BRSET FQ,X $02 RASC2A
         JMP FPACKZ
RASC2A   INC FE+1,X
RASC2    JMP FPACK
RASC3    JSR RATKF               ; FP = y / 2
         LDD FA,X
         STD FP,X
         LDD FA+2,X
         STD FP+2,X
         LDAB FARG+3,X
         NEGB
         INCB
         JSR RSHFP
         CLRA                    ; FA = a = 1/2 - y/2
         CLRB
         SUBD FP+2,X
         STD FA+2,X
         LDD #$8000
         SBCB FP+1,X
         SBCA FP,X
         STD FA,X
         LDD FP,X                ; FB = b = 1/2 + y/2
         ORAA #$80
         STD FB,X
         LDD FP+2,X
         STD FB+2,X
         CLRB                    ; a * 2^k with its top bit set
RASC4    TST FA,X
         BMI RASC4A
         INCB
         ASL FA+3,X
         ROL FA+2,X
         ROL FA+1,X
         ROL FA,X
         BRA RASC4
RASC4A   STAB FE+1,X
         JSR FMUL                ; 1 - y^2 = FP * 2^(2 - k)
         LDAB FE+1,X
         TST FP,X
         BMI RASC5
         INCB
         JSR FSHL
RASC5    BITB #1                 ; the exponent made even: V * 2^(2 - k)
         BEQ RASC6
         DECB
         LSR FP,X
         ROR FP+1,X
         ROR FP+2,X
         ROR FP+3,X
RASC6    STAB FE+1,X
         LDD FP,X                ; V at FXR+6, s = (1 + V) / 2 at FXR+2
         STD FXR+6,X
         STD FXR+2,X
         LDD FP+2,X
         STD FXR+8,X
         STD FXR+4,X
         SEC
         ROR FXR+2,X
         ROR FXR+3,X
         ROR FXR+4,X
         ROR FXR+5,X
         LDAB #4
RASC7    PSHB                    ; s = s/2 + V / (2 s)
         LDD FXR+6,X
         STD FA,X
         LDD FXR+8,X
         STD FA+2,X
         LDD FXR+2,X
         STD FB,X
         LDD FXR+4,X
         STD FB+2,X
         JSR FDIVK
         LSR FXR+2,X
         ROR FXR+3,X
         ROR FXR+4,X
         ROR FXR+5,X
         LDD FXR+4,X
         ADDD FP+2,X
         STD FXR+4,X
         LDD FXR+2,X
         ADCB FP+1,X
         ADCA FP,X
         STD FXR+2,X
         PULB
         DECB
         BNE RASC7
         JSR RATKF               ; sqrt(1 - y^2) = s * 2^(1 - k/2)
         JSR FXRFB
         LDAB FE+1,X             ; q = FP * 2^(1 + D), D = e - 1 + k/2
         LSRB
         ADDB FARG+3,X
         DECB
         TSTB                    ; y against sqrt(1 - y^2): D = e - (1 -
         BMI RASC8               ; k/2), the difference of the exponents
         BNE RASC7B
         PSHB
         LDD FA,X
         CPD FB,X
         BNE RASC7A
         LDD FA+2,X
         CPD FB+2,X
RASC7A   PULB
         BLS RASC8
RASC7B   NEGB                    ; y above it: the inverse
         PSHB
         LDD FA+2,X
         PSHB
         PSHA
         LDD FA,X
         PSHB
         PSHA
         JSR FXRFA
         JSR FPULB
         PULB
         INC FQ,X
RASC8    TST FK+1,X
         BEQ RASC9
         LDAA FQ,X               ; ARCCOS: the other way round
         EORA #1
         STAA FQ,X
RASC9    PSHB
         JSR FDIVK
         PULB
         INCB
         TST FP,X                ; N = q normalised, FE its exponent
         BMI RASC10
         DECB
         JSR FSHL
RASC10   LDAA FP,X
         STAA FXR+6,X
         LDAA FP+1,X
         STAA FXR+7,X
         LDAA FP+2,X
         STAA FXR+8,X
         LDAA FP+3,X
         STAA FXR+9,X
         CLRA
         TSTB
         BPL RASC11
         COMA
RASC11   STD FE,X
         TSTB                    ; t = q in fixed point, below 1
         BGT RASC12
         NEGB
         JSR RSHFP
         JMP RATKU
RASC12   LDD #$FFFF
         STD FP,X
         STD FP+2,X
         JMP RATKU

; FSHL: FP shifted left once. Keeps B.
FSHL     ASL FP+3,X
         ROL FP+2,X
         ROL FP+1,X
         ROL FP,X
         RTS

; FXRFB: FB = the bytes 2 to 5 of FXR
FXRFB    LDD FXR+2,X
         STD FB,X
         LDD FXR+4,X
         STD FB+2,X
         RTS
