#!/usr/bin/env python3
"""Writes the demo catalogue of share/demo: code page 1251, CR LF after every line."""
import os
import shutil
import sys

OWN = "own"
OTHERS = "others"

# name, kind, type, owner, lending entries (given, debtor, until)
DISKS = [
    ("Брат (фильм)", OWN, "DVD", "", [("12.03.2026", "Иванов", "Бессрочно")]),
    ("Брат 2 (фильм)", OWN, "DVD", "", []),
    ("Ёлки", OWN, "DVD", "", [("02.01.2026", "Петров", "15.01.2026"), ("20.01.2026", "", "")]),
    ("Linux Debian 12", OWN, "CD-R", "", [("05.11.2026", "Сидоров", "01.12.2026")]),
    ("Офис 2003", OWN, "CD", "", []),
    ("Кино — Группа крови", OWN, "CD", "", [("10.10.2026", "Анна", "31.01.2027")]),
    ("ДДТ — Актриса весна", OWN, "CD", "", [("01.02.2004", "Иванов", "Бессрочно"), ("05.02.2004", "", "")]),
    ("Сапёр (игра)", OWN, "CD", "", []),
    ("Фото 2019", OWN, "DVD-R", "", []),
    ("Фото 2020", OWN, "DVD-R", "", [("14.12.2026", "Мама", "Бессрочно")]),
    ("Драйверы", OWN, "CD-R", "", []),
    ("Backup 2025", OWN, "DVD+RW", "", []),
    ("Мультфильмы", OWN, "DVD", "", [("03.06.2026", "Анна", "Бессрочно"), ("09.06.2026", "", ""),
                                      ("11.11.2026", "Петров", "28.02.2027")]),
    ("Ликвидация (сериал)", OTHERS, "DVD", "Олег", []),
    ("Цивилизация III", OTHERS, "CD", "Петров", [("01.12.2026", "Сидоров", "Бессрочно")]),
    ("Энциклопедия", OTHERS, "CD", "Библиотека", []),
    ("Queen — Live at Wembley", OTHERS, "DVD", "Олег", [("20.11.2026", "Иванов", "30.11.2026"),
                                               ("29.11.2026", "", "")]),
    ("Аудиокниги", OWN, "MP3-CD", "", []),
    ("Учебник английского", OWN, "CD", "", [("18.12.2026", "Анна", "25.12.2026")]),
    ("Windows XP", OWN, "CD", "", []),
]

INFO = {
    "Брат (фильм)": ["Режиссёр: А. Балабанов", "1997 год", "Диск в коробке с вкладышем"],
    "Кино — Группа крови": ["1. Группа крови", "2. Закрой за мной дверь, я ухожу",
                                    "3. Война", "4. Спокойная ночь", "5. Мама, мы все тяжело больны",
                                    "6. Бошетунмай", "7. Прохожий", "8. Место для шага вперёд",
                                    "9. Следи за собой", "10. Легенда", "11. Просто хочешь ты знать",
                                    "12. Апрель", "13. Кукушка", "14. Звезда по имени Солнце",
                                    "15. Пачка сигарет", "16. Невеселая песня"],
    "Linux Debian 12": ["Установочный диск, amd64", "Записан 05.11.2026"],
    "Фото 2020": ["Отпуск на море", "День рождения бабушки", "Новый год"],
    "Цивилизация III": ["Диск Петрова, вернуть до лета"],
}

TYPES = ["CD", "CD-R", "DVD", "DVD-R", "DVD+RW", "MP3-CD"]
OWNERS = ["Олег", "Петров", "Библиотека"]


def crlf(lines):
    return b"".join(line.encode("cp1251") + b"\r\n" for line in lines)


def record(kind, disk_type, owner, entries):
    lines = [disk_type] if kind == OWN else ["Чужой", owner, disk_type, "", "", ""]
    for given, debtor, until in entries:
        lines += [given, debtor, until]
    return lines


def main(target):
    if os.path.isdir(target):
        shutil.rmtree(target)
    os.makedirs(os.path.join(target, "Disks"))

    def write(rel, data):
        with open(os.path.join(target, rel), "wb") as f:
            f.write(data)

    write("Base.lst", crlf([d[0] for d in DISKS]))
    write("Type.lst", crlf(TYPES))
    write("KVH.lst", crlf(OWNERS))
    debtors = []
    for _, _, _, _, entries in DISKS:
        for _, debtor, _ in entries:
            if debtor and debtor not in debtors:
                debtors.append(debtor)
    write("Dolg.lst", crlf(debtors))
    for name, kind, disk_type, owner, entries in DISKS:
        write(os.path.join("Disks", name + ".dat"), crlf(record(kind, disk_type, owner, entries)))
    for name, lines in INFO.items():
        # Information files end without a line break, as the window saves them.
        write(os.path.join("Disks", name + ".ext"), crlf(lines)[:-2])


if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "share", "demo"))
