; Names of the runtime system: the register block and the system's cells.
;
REGS     EQU $1000
PORTA    EQU $1000
TCNT     EQU $100E
TOC5     EQU $101E
TMSK1    EQU $1022
TFLG1    EQU $1023
BAUD     EQU $102B
SCCR1    EQU $102C
SCCR2    EQU $102D
SCSR     EQU $102E
SCDR     EQU $102F
COPRST   EQU $103A
HPRIO    EQU $103C
RAMTOP   EQU $03FF
SAUTO    EQU $FFBE               ; start of the last burnt program, $FFFF: none
USERCCR  EQU $C0                 ; S and X set, I clear: a program's start
;
; Cells of the system, $0000-$002F (the runtime library has $0030-$003F)
SPTR     EQU $0000               ; the monitor's memory pointer
UPC      EQU $0002               ; the user registers: PC
UD       EQU $0004               ; D (A, then B)
UX       EQU $0006
UY       EQU $0008
US       EQU $000A               ; S
UCCR     EQU $000C               ; CCR
SSTATE   EQU $000D               ; 0: no program stopped; 1: one is stopped
STRACE   EQU $000E               ; trace on
SSDP     EQU $000F               ; the 28C256 is write protected
SSTART   EQU $0010               ; a running program's S after its return
STDELTA  EQU $0012               ; trace: timer counts from TCNT to the step
SCALF    EQU $0014               ; trace calibration in progress
SIRQN    EQU $0015               ; number of the interrupt being reported
SEND2    EQU $0016               ; move and compare: end address
SDST     EQU $0018               ; move and compare: destination
SRDRET   EQU $001A               ; READSTR: return address
SRDX     EQU $001C               ; READSTR: the caller's X
SRDY     EQU $001E               ; READSTR: the caller's Y
SRDLEN   EQU $0020               ; READSTR: characters read
SCNT     EQU $0021               ; scratch byte
SLMODE   EQU $0022               ; cold start: 0 monitor, 1 run SLADDR
SLADDR   EQU $0023
SMVSTEP  EQU $0025               ; move: +1 or -1
STPC     EQU $0027               ; trace: the PC a step starts at
STELAP   EQU $0029               ; trace: timer counts from the compare to SOC5
STLATE   EQU $002B               ; trace: more counts than this: held up
SMARK    EQU $002D               ; check: where the next sum starts
SLAST    EQU $002F               ; last cell of the system
