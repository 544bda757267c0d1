; Runtime library: its cells ($0030-$003F) and the fixed addresses it uses.
;
; The scratch cells RW0 to RW3 serve the string routines between two
; instructions of one entry; an interrupt handler that calls string
; entries while the interrupted code is inside one would overwrite them.
;
RTBASE   EQU $8000               ; the jump table of the runtime entries
RTWRLN   EQU $801E               ; entry 10: line end
RTWRCH   EQU $8021               ; entry 11: the character on the stack
RHEAP    EQU $0030               ; next free byte of the heap
RHEND    EQU $0032               ; first byte after the heap
RCLOCK   EQU $0034               ; clock: hours, minutes, seconds, 1/100 s
RW0      EQU $0038               ; scratch words of the string routines
RW1      EQU $003A
RW2      EQU $003C
RW3      EQU $003E
; the heap on RAM boards, below the interrupt vectors
RHBASE   EQU $E000
RHTOP    EQU $FE00
; the register block
RREG     EQU $1000
RPORTA   EQU $1000
RPORTB   EQU $1004
RPORTC   EQU $1003
RDDRC    EQU $1007
RPORTD   EQU $1008
RDDRD    EQU $1009
RPORTE   EQU $100A
RTCNT    EQU $100E
RTOC4    EQU $101C
RTMSK1   EQU $1022
RTFLG1   EQU $1023
RPACTL   EQU $1026
RCOPRST  EQU $103A
RPPROG   EQU $103B
; the LCD (HD44780) on the external bus: instruction and data register
RLCDI    EQU $7000
RLCDD    EQU $7001
