; The runtime entries: R00 to R92 name the routine behind each entry of
; the table at the start of SYS6811L. An entry without a routine of its
; own names SNOTIMP, which reports it and ends the program. Each line
; gives the entry's name as the compilers call it (Rt in
; src/translators/common/runtime_entries.h); a test holds the two alike.
R00      EQU SCOLD               ; Cold: cold start
R01      EQU SLAUNCH             ; Launch: cold start, then the program at X
R02      EQU SNOTIMP             ; Reserved2
; R03 Stop (rt_board.asm)
; R04 Restart (rt_board.asm)
; R05 Mul (rt_int.asm)
; R06 Div (rt_int.asm)
; R07 Mod (rt_int.asm)
; R08 IntegerTruth (rt_int.asm)
; R09 RealTruth (rt_real.asm)
R10      EQU SWRLN               ; WriteLn: line end
R11      EQU SWRCH               ; WriteChr: one character
; R12 WriteInt (rt_out.asm)
; R13 WriteReal (rt_conv.asm)
; R14 WriteStr (rt_out.asm)
R15      EQU SGOTOXY             ; GotoXY: cursor placement
R16      EQU SUPCASE             ; UpCase
R17      EQU SRDCH               ; ReadChr: one key
R18      EQU SRDSTR              ; ReadStr: one line
R19      EQU SKEYP               ; KeyPressed
; R20 Load (rt_str.asm)
; R21 LoadLong (rt_str.asm)
; R22 Store (rt_str.asm)
; R23 StoreLong (rt_str.asm)
; R24 CompareBlock (rt_str.asm)
; R25 RealToString (rt_conv.asm)
; R26 Val (rt_conv.asm)
; R27 RealAdd (rt_real.asm)
; R28 RealSub (rt_real.asm)
; R29 RealMul (rt_real.asm)
; R30 RealDiv (rt_real.asm)
; R31 Trunc (rt_real.asm)
; R32 Float (rt_real.asm)
; R33 Sqr (rt_real.asm)
; R34 Sqrt (rt_real.asm)
; R35 WholePart (rt_real.asm)
; R36 Frac (rt_real.asm)
; R37 Fak (rt_math.asm)
; R38 Sin (rt_math.asm)
; R39 Cos (rt_math.asm)
; R40 Tan (rt_math.asm)
R41      EQU RASK                ; ArcSin (rt_ask.asm)
R42      EQU RACK                ; ArcCos (rt_ask.asm)
R43      EQU RATK                ; ArcTan (rt_atk.asm)
; R44 Exp (rt_math.asm)
R45      EQU RLNK                ; Ln (rt_lnk.asm, in the top page)
; R46 RealCompare (rt_real.asm)
; R47 BitOr (rt_int.asm)
; R48 BitAnd (rt_int.asm)
; R49 Length (rt_str.asm)
; R50 LoadString (rt_str.asm)
; R51 StoreString (rt_str.asm)
; R52 Concat (rt_str.asm)
; R53 Copy (rt_str.asm)
; R54 Pos (rt_str.asm)
; R55 StringCompare (rt_str.asm)
; R56 Allocate (rt_heap.asm)
; R57 Mark (rt_heap.asm)
; R58 Release (rt_heap.asm)
; R59 MemAvail (rt_heap.asm)
; R60 SetUnion (rt_set.asm)
; R61 SetDifference (rt_set.asm)
; R62 SetIntersection (rt_set.asm)
; R63 SetSubset (rt_set.asm)
; R64 SetSuperset (rt_set.asm)
; R65 SetIn (rt_set.asm)
; R66 SetElement (rt_set.asm)
; R67 SetRange (rt_set.asm)
; R68 GetPort (rt_board.asm)
; R69 SetPort (rt_board.asm)
; R70 ReadTimer (rt_board.asm)
; R71 Delay (rt_board.asm)
; R72 SetClock (rt_board.asm)
; R73 ReadClock (rt_board.asm)
; R74 LcdInit (rt_board.asm)
; R75 EepromProg (rt_board.asm)
; R76 CopReset (rt_board.asm)
; R77 EepromRead (rt_board.asm)
; R78 StringParam (rt_str.asm)
; R79 StringResult (rt_str.asm)
; R80 BitEor (rt_int.asm)
; R81 BitNot (rt_int.asm)
; R82 SetDPort (rt_board.asm)
; R83 GetDPort (rt_board.asm)
R84      EQU SNOTIMP             ; Reserved84
R85      EQU SNOTIMP             ; Reserved85
R86      EQU SNOTIMP             ; Reserved86
; R87 EndTask (rt_board.asm)
R88      EQU SNOTIMP             ; Reserved88
R89      EQU SNOTIMP             ; Reserved89
R90      EQU SNOTIMP             ; Reserved90
R91      EQU SNOTIMP             ; Reserved91
; R92 InstallInterrupt (rt_board.asm)
