puts {a text that holds )EMBEDDED_TEXT" cannot go into the literal}
