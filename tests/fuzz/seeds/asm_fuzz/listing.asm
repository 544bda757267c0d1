ƒ LISTP
 DB 1,2,3,4,5,6,7,8,9,10
 FCC 'abcdefghijklmnop'
 PAGE
 LDAA #'a
 NOP
