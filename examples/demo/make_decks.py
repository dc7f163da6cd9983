#!/usr/bin/env python3
"""Writes the demo's layouts, decks, settings and answers (run from this folder).

The files are tracked; this script is how they were made, kept so the demo can be
changed without editing grids by hand."""

import random

CRLF = "\r\n"
LETTERS29 = "ABCÇDEFGĞHIİJKLMNOÖPRSŞTUÜVYZ"
ASCII_FOLD = str.maketrans("ÇĞİÖŞÜçğıöşü", "CGIOSUcgiosu")


def write_cp1254(name, lines):
    with open(name, "wb") as f:
        f.write((CRLF.join(lines) + CRLF).encode("cp1254"))


def settings():
    n = lambda v: f" {v} "
    lines = [
        n(2),        # 1 connection: USB
        n(0),        # 2 speed 38400
        n(1),        # 3 second output tray: Var
        n(0),        # 4 double-sided machine: Hayır
        n(0),        # 5 double-sided paper: Hayır
        "dat",       # 6 data file extension
        "00",        # 7 form wait
        n(0),        # 8 density cap off
        "",          # 9 cap
        n(0),        # 10 stop on error
        n(1000),     # 11 serial wait count
        n(0),        # 12 barcode
        n(0),        # 13 imprinter
        "",          # 14 imprint position
        n(0), n(0), n(0),  # 15-17 imprint parts
        n(0),        # 18 Sekonic
        n(0),        # 19 SR-410
        "02",        # 20
        n(0),        # 21
        n(1),        # 22 reading speed Normal
        "28",        # 23
        n(0),        # 24 separator off
        "",          # 25 separator
        "1",         # 26 port number
        n(0),        # 27 Turkish
        n(0), n(0),  # 28-29 imprint parts
        "",          # 30 printer text
        "0",         # 31 stop after
        "SINAV",     # 32 layout
    ]
    assert len(lines) == 32
    write_cp1254("sekonic.ini", lines)


def layouts():
    # x1=x2=y1=y2=(unused)=shape=alphabet=kind=name=upper bound or label=label
    write_cp1254("SINAV.fmt", [
        "50=48=5==*==",
        "01=10=01=08=0=D=0123456789=U=Numara==",
        "01=29=10=21=0=D=" + LETTERS29 + "=L=Ad Soyad==",
        "12=12=01=04=0=Y=ABCD=Z=Kitapçık==",
        "31=50=01=05=0=Y=ABCDE=X=Cevap 1-20==",
        "31=50=07=11=0=Y=ABCDE=X=Cevap 21-40==",
        "31=50=13=17=0=Y=ABCDE=X=Cevap 41-60==",
        "31=50=19=23=0=Y=ABCDE=X=Cevap 61-80==",
        "01=01=30=39=0=D= =D=Oturum=Oturum adı=",
        "01=01=40=45=0=D= =R=Sıra=Sıra numarası=",
    ])
    write_cp1254("QUIZ40.fmt", [
        "50=48=5==*==",
        "01=10=01=08=0=D=0123456789=U=Numara==",
        "12=12=01=04=0=Y=ABCD=Z=Kitapçık==",
        "31=50=01=05=0=Y=ABCDE=X=Cevap 1-20==",
        "31=50=07=11=0=Y=ABCDE=X=Cevap 21-40==",
    ])
    write_cp1254("ANKET.fmt", [
        "12=48=5==*==",
        "01=10=01=02=0=Y=Evet~Hayır~=X=Sorular==",
        "11=11=01=05=0=Y=Çok iyi~İyi~Orta~Zayıf~Kötü~=X=Genel==",
    ])


def grid(lines, marks):
    rows = [["."] * 48 for _ in range(lines)]
    for (line, column), level in marks.items():
        rows[line - 1][column - 1] = level
    out = []
    for row in rows:
        text = "".join(row).rstrip(".")
        out.append(text if text else ".")
    return out


def sinav_sheet(rng, number, name, booklet, answers, faint=None, double=None, erased=None):
    marks = {}
    for col, digit in enumerate(number, start=1):
        if digit != " ":
            marks[(int(digit) + 1, col)] = rng.choice("CDEF")
    for col, letter in enumerate(name, start=10):
        if letter != " ":
            marks[(LETTERS29.index(letter) + 1, col)] = rng.choice("CDEF")
    for b in booklet:  # more than one letter: several booklet types marked
        marks[(12, "ABCD".index(b) + 1)] = "E"
    for q, answer in enumerate(answers):
        if answer == " ":
            continue
        block, line = divmod(q, 20)
        marks[(31 + line, 1 + block * 6 + "ABCDE".index(answer))] = rng.choice("BCDEF")
    for q, (a, b) in (double or {}).items():  # two equally dark marks: the error mark
        block, line = divmod(q, 20)
        marks[(31 + line, 1 + block * 6 + "ABCDE".index(a))] = "E"
        marks[(31 + line, 1 + block * 6 + "ABCDE".index(b))] = "E"
    for q, (old, new) in (erased or {}).items():  # an erased answer stays at level 4
        block, line = divmod(q, 20)
        marks[(31 + line, 1 + block * 6 + "ABCDE".index(old))] = "4"
        marks[(31 + line, 1 + block * 6 + "ABCDE".index(new))] = "D"
    for q, answer in (faint or {}).items():  # a light pencil mark, just above 5
        block, line = divmod(q, 20)
        marks[(31 + line, 1 + block * 6 + "ABCDE".index(answer))] = "7"
    return grid(50, marks)


def decks():
    rng = random.Random(495)
    names = ["AYŞE YILMAZ", "MEHMET DEMİR", "ZEYNEP KAYA", "ALİ ÇELİK", "ELİF ŞAHİN", "MUSTAFA ÖZ",
             "FATMA ARSLAN", "EMRE DOĞAN", "SELİN KOÇ", "BURAK AYDIN", "DENİZ KURT", "ÖZGE YILDIZ",
             "CAN ÖZTÜRK", "MERVE POLAT", "HAKAN ERDEM", "İREM GÜNEŞ", "OĞUZ TEKİN", "GÜL AKSOY",
             "KEREM ÜNAL", "NUR ÇAKIR", "TOLGA KESKİN", "EDA ŞİMŞEK"]
    lines = ["# The demo deck for the SINAV layout: 24 sheets as a class hands them in.",
             "# Levels are base-36 digits; the layout's threshold is 5."]

    def sheet(comment, rows, status=None, lines_count=None):
        lines.append("")
        lines.append("# " + comment.translate(ASCII_FOLD))  # decks are plain ASCII
        lines.append("sheet")
        if status:
            lines.append("status " + status)
        if lines_count is not None:
            lines.append(f"lines {lines_count}")
        lines.append("front")
        lines.extend(rows)

    for i, name in enumerate(names):
        number = f"{20260101 + i * 7:08d}"
        answers = "".join(rng.choice("ABCDE") for _ in range(80))
        booklet = "ABCD"[i % 4]
        name12 = name[:12].ljust(12)
        if i == 3:
            sheet(f"{name}: a double mark on question 5, a blank question 12",
                  sinav_sheet(rng, number, name12, booklet, answers[:11] + " " + answers[12:], double={4: ("A", "C")}))
        elif i == 5:
            sheet(f"{name}: an answer erased to level 4 and marked again on question 30, a light mark on 61",
                  sinav_sheet(rng, number, name12, booklet, answers, erased={29: ("B", "E")}, faint={60: "D"}))
        elif i == 8:
            sheet(f"{name}: a student number with one digit left out (kind U: the error file)",
                  sinav_sheet(rng, number[:5] + " " + number[6:], name12, booklet, answers))
        elif i == 10:
            sheet(f"{name}: two booklet types marked (kind Z: the error file)",
                  sinav_sheet(rng, number, name12, "AC", answers))
        elif i == 13:
            sheet(f"{name}: fed together with the next sheet (double feed, minor: the reader goes on)",
                  sinav_sheet(rng, number, name12, booklet, answers), status="40110001")
        elif i == 16:
            sheet("the reader's cover was opened: the operator is asked, and goes on",
                  sinav_sheet(rng, number, name12, booklet, answers), status="20070000")
        elif i == 19:
            sheet(f"{name}: a crumpled sheet, the reader found 48 timing lines (error file with a second tray)",
                  sinav_sheet(rng, number, name12, booklet, answers)[:48], lines_count=48)
        else:
            sheet(f"{name}: clean marks", sinav_sheet(rng, number, name12, booklet, answers))
    sheet("a blank sheet left in the pile", grid(50, {}))
    sheet("the last student: clean marks", sinav_sheet(rng, "20269999", "SON ÖĞRENCİ ", "A", "ABCDE" * 16))
    with open("sinav.deck", "w", encoding="ascii", newline="\n") as f:
        f.write("\n".join(lines) + "\n")

    # The survey: labels instead of letters.
    survey = ["# The demo deck for the ANKET layout: labels (Evet/Hayir, Cok iyi ... Kotu)."]
    for i in range(6):
        marks = {(q, rng.choice([1, 2])): "D" for q in range(1, 11)}
        marks[(11, 1 + i % 5)] = "E"
        if i == 2:  # question 4 left blank
            marks.pop((4, 1), None)
            marks.pop((4, 2), None)
        survey += ["", "sheet", "front"] + grid(12, marks)
    with open("anket.deck", "w", encoding="ascii", newline="\n") as f:
        f.write("\n".join(survey) + "\n")


def answers():
    with open("answers.txt", "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join([
            "2026-BAHAR",  # the fixed value of the session field
            "1",           # the counter starts at 1
            "e",           # the cover was opened: go on (Evet)
            "h",           # the hopper is empty: stop (Hayır)
        ]) + "\n")


if __name__ == "__main__":
    settings()
    layouts()
    decks()
    answers()
