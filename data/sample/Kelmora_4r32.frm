[TFormMain]
Language=1049
