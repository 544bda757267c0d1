; HALLO.ASM - das kleinste Beispiel: gibt "Hallo, Welt!" aus.
;
; Mit A assemblieren (ergibt HALLO.DCD), mit X laden und starten; bei der
; Frage nach dem Start H waehlen, dann erscheint der Text auf dem PC.
; Die Ausgabe laeuft ueber die Sprungtabelle des Laufzeitsystems bei
; RUNTIME ($8000); jeder Eintrag ist 3 Bytes lang.

WRCHR   EQU  $8000+3*11     ; Eintrag 11: Zeichen vom Stack ausgeben
WRLN    EQU  $8000+3*10     ; Eintrag 10: Zeilenende ausgeben

        ORG  $A000          ; CODE-Adresse, hier startet X das Programm

START   LDX  #TEXT
LOOP    LDAA 0,X            ; naechstes Zeichen, 0 beendet den Text
        BEQ  FERTIG
        PSHA                ; das Zeichen als Argument auf den Stack
        JSR  WRCHR          ; nimmt das Zeichen wieder vom Stack; X und Y
        INX                 ; laesst Eintrag 11 unveraendert
        BRA  LOOP
FERTIG  JSR  WRLN
        RTS                 ; zurueck ins Laufzeitsystem

TEXT    FCC  'Hallo, Welt!'
        DB   0
