; The runtime entries: R00 to R92 name the routine behind each entry of
; the table at the start of SYS6811L. An entry without a routine of its
; own names SNOTIMP, which reports it and ends the program.
R00      EQU SCOLD               ; cold start
R01      EQU SLAUNCH             ; cold start, then run the program at X
R02      EQU SNOTIMP
; R03 in rt_board.asm
; R04 in rt_board.asm
; R05 in rt_int.asm
; R06 in rt_int.asm
; R07 in rt_int.asm
; R08 in rt_int.asm
; R09 in rt_real.asm
R10      EQU SWRLN               ; WRITELN: line end
R11      EQU SWRCH               ; WRITECHR: one character
; R12 in rt_out.asm
; R13 in rt_conv.asm
; R14 in rt_out.asm
R15      EQU SGOTOXY             ; GOTOXY: cursor placement
R16      EQU SUPCASE             ; UPCASE
R17      EQU SRDCH               ; READCHR: one key
R18      EQU SRDSTR              ; READSTR: one line
R19      EQU SKEYP               ; KEYPRESSED
; R20 in rt_str.asm
; R21 in rt_str.asm
; R22 in rt_str.asm
; R23 in rt_str.asm
; R24 in rt_str.asm
; R25 in rt_conv.asm
; R26 in rt_conv.asm
; R27 in rt_real.asm
; R28 in rt_real.asm
; R29 in rt_real.asm
; R30 in rt_real.asm
; R31 in rt_real.asm
; R32 in rt_real.asm
; R33 in rt_real.asm
; R34 in rt_real.asm
; R35 in rt_real.asm
; R36 in rt_real.asm
; R37 in rt_math.asm
; R38 in rt_math.asm
; R39 in rt_math.asm
; R40 in rt_math.asm
; R41 in rt_math.asm
; R42 in rt_math.asm
; R43 in rt_math.asm
; R44 in rt_math.asm
; R45 in rt_math.asm
; R46 in rt_real.asm
; R47 in rt_int.asm
; R48 in rt_int.asm
; R49 in rt_str.asm
; R50 in rt_str.asm
; R51 in rt_str.asm
; R52 in rt_str.asm
; R53 in rt_str.asm
; R54 in rt_str.asm
; R55 in rt_str.asm
; R56 in rt_heap.asm
; R57 in rt_heap.asm
; R58 in rt_heap.asm
; R59 in rt_heap.asm
; R60 in rt_set.asm
; R61 in rt_set.asm
; R62 in rt_set.asm
; R63 in rt_set.asm
; R64 in rt_set.asm
; R65 in rt_set.asm
; R66 in rt_set.asm
; R67 in rt_set.asm
; R68 in rt_board.asm
; R69 in rt_board.asm
; R70 in rt_board.asm
; R71 in rt_board.asm
; R72 in rt_board.asm
; R73 in rt_board.asm
; R74 in rt_board.asm
; R75 in rt_board.asm
; R76 in rt_board.asm
; R77 in rt_board.asm
; R78 in rt_str.asm
; R79 in rt_str.asm
; R80 in rt_int.asm
; R81 in rt_int.asm
; R82 in rt_board.asm
; R83 in rt_board.asm
R84      EQU SNOTIMP
R85      EQU SNOTIMP
R86      EQU SNOTIMP
; R87 in rt_board.asm
R88      EQU SNOTIMP
R89      EQU SNOTIMP
R90      EQU SNOTIMP
R91      EQU SNOTIMP
; R92 in rt_board.asm
