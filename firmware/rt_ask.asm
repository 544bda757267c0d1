; Runtime library: ARCSIN and ARCCOS on the fixed-point kernels, through
; ARCTAN's (rt_atk.asm, with its helpers), the division kernel FDIVK of
; rt_lnk.asm and SQRT (entry 34), with one rounding: entries 41 and 42,
; in SYS6811L after rt_atk.asm.

; RASK, RACK: ARCSIN (entry 41) and ARCCOS (entry 42) on the kernels. y =
; |x| = F * 2^e; sqrt(1 - y^2) = sqrt(4 * a * b) with a = (1 - y) / 2
; (normalised, so that near 1 it keeps its own last places) and b = (1 +
; y) / 2; the root s of V = (1 - y^2) * 4^j (V from 1/4 to 1) by one
; Newton step (FDIVK) from s0 = SQRT of V cut to a real. Then q =
; y / sqrt(1 - y^2) up to sqrt(1/2) (y not above the root), above it the
; inverse, and ARCTAN q from RATKN: ARCSIN = ARCTAN q (pi/2 less it for
; the inverse), ARCCOS the other way round, and for x below 0 pi less it.
; From 1 on in magnitude x counts as 1 (q = 0 as the inverse), below
; 2^-14 q is y itself (y^2 / 2 below 2^-29 of it). FQ bit 0
; starts as 1 for ARCCOS and turns for the inverse; FE+1: -k, k the shift
; of a, then the exponent j of the root.
RACK     LDAA #1
         DB $21                  ; BRN, which steps over the CLRA
RASK     CLRA
RASC     JSR RFRAME
         LDAA FARG,X
         ANDA #$80
         BRCLR FQ,X $01 RASC1    ; ARCSIN: the sign of x
         BEQ RASC0
         BSET FQ,X $02           ; ARCCOS below 0: pi less it
RASC0    CLRA
RASC1    STAA FSG,X
         JSR RATKF
         BLE RASC2
         CLRA                    ; from 1 on: q = 0, as the inverse
         CLRB
         STD FA,X
         STD FA+2,X
         PSHB
         JMP RASCI
RASC2    CMPB #$F3
         BGE RASC3
         JMP RATKN               ; below 2^-14: q = y, as 1 - y^2 is 1
RASC3    NEGB                    ; FP = y / 2
         INCB
         BSR RSHFP
         LDD FP,X                ; FB = b = 1/2 + y/2
         ORAA #$80
         STD FB,X
         LDD FP+2,X
         STD FB+2,X
         CLRA                    ; FP = a = 1/2 - y/2
         CLRB
         SUBD FP+2,X
         STD FP+2,X
         LDD #$8000
         SBCB FP+1,X
         SBCA FP,X
         STD FP,X
         CLRB                    ; FA = a * 2^k with its top bit set, B =
RASC4    BSR FNRM1               ; -k
         TST FP,X
         BPL RASC4
         STAB FE+1,X
         JSR FPFA
         JSR FMUL                ; 1 - y^2 = FP * 2^(2 - k)
         LDAB FE+1,X
         BSR FNRM1
         STAB FE+1,X
         ANDB #1                 ; s0 = SQRT of V cut to a real: FP / 2^9,
         NEGB                    ; the exponent 0 for an even k, else -1
         PSHB
         LDD FP+1,X
         LSRD
         PSHB
         LDD FP,X
         LSRD
         PSHB
         PSHA
         JSR R34
         PULA                    ; s0 / 2 = its bytes (s0 from 1/2 to 1 -
         PULB                    ; 2^-23, its exponent 0) at FXR+2..5
         PULY
         TSX
         STD FXR+2,X
         STY FXR+4,X
         XGDY                    ; FB = s0
         LSLD
         STD FB+2,X
         XGDY
         ROLB
         ROLA
         STD FB,X
         BRCLR FE+1,X $01 RASC6  ; the exponent made even: V * 2^(2 - k)
         INC FE+1,X
         JSR RSHF1
RASC6    ASR FE+1,X              ; FE+1 = j = 1 - k/2: sqrt(1 - y^2) = s *
         INC FE+1,X              ; 2^j
         JSR FPFA                ; s = s0/2 + V / (2 s0)
         JSR FDIVK
         LDD FXR+4,X
         ADDD FP+2,X
         STD FXR+4,X
         LDD FXR+2,X
         ADCB FP+1,X
         ADCA FP,X
         STD FXR+2,X
         JSR RATKF               ; q = FP * 2^(1 + D), D = e - j, the
         SUBB FE+1,X             ; difference of the exponents of y and s
         BMI RASC8               ; y below the root: q = y / s
         BNE RASC7B
         LDY FP,X
         CPY FXR+2,X
         BNE RASC7A
         LDY FP+2,X
         CPY FXR+4,X
RASC7A   BLS RASC8
RASC7B   NEGB                    ; y above it: the inverse
         PSHB
         JSR FXRFA
RASCI    LDAA FQ,X               ; and the other way round
         EORA #1
         STAA FQ,X
         BRA RASC9
RASC8    PSHB
         JSR FPFA                ; FA = F, FB = s
         LDD FXR+2,X
         STD FB,X
         LDD FXR+4,X
         STD FB+2,X
RASC9    JSR FDIVK
         PULB
         INCB
         JSR FNRM1               ; N = q normalised, B its exponent
         JMP RATKN
