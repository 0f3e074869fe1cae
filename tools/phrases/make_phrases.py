#!/usr/bin/env python3
"""Writes resources/Localization/<Language>.json from the tables below.

Each phrase file holds the language's name, its code (matched against the system's preferred
languages) and its phrases. Keys are what the application looks up: the instruments' short
names (their titles), the row labels (the instruments' full names and the naming conventions'
names), "Variant", the help and lesson links, and the interface's words. Run it after editing
a table; the output is sorted and stable.
"""
import json
import pathlib

ROOT = pathlib.Path(__file__).resolve().parents[2]
OUT = ROOT / "resources" / "Localization"

# Instrument titles, by short name, then the same for the rows (keyed by full name).
INSTRUMENTS = {
    "WhistleC": "Tin whistle in C", "WhistleBb": "Tin whistle in B♭", "WhistleD": "Tin whistle in D",
    "WhistleEb": "Tin whistle in E♭", "WhistleF": "Tin whistle in F", "WhistleG": "Tin whistle in G",
    "LowWhistleD": "Low whistle in D", "FluteD": "Wooden flute in D",
}

LANGUAGES = {
    "English": {
        "code": "en",
        "instrument": lambda en: en,
        "phrases": {
            "Variant": "Fingering ", "English": "English (D5, C#5)", "Solfege": "Solfège (Re, Do#)",
            "German": "German (D, Cis, H)", "ABC": "ABC notation", "Jianpu": "Numbered (jianpu)",
            "Instruments": "Instruments", "Note names": "Note names", "Piano": "Piano", "Help": "Help",
            "Lessons": "Lessons", "Free": "Free view", "Hands": "Hands",
            "RateBox title": "Enjoying Ventage?", "RateBox message": "A rating helps other players find it. It takes a minute.",
            "RateBox rateButton": "Rate it", "RateBox postponeButton": "Later", "RateBox rejectButton": "No, thanks",
        },
    },
    "Russian": {
        "code": "ru",
        "instrument": lambda en: en.replace("Tin whistle in", "Вистл в строе").replace("Low whistle in", "Лоу-вистл в строе")
            .replace("Wooden flute in", "Деревянная флейта в строе"),
        "phrases": {
            "Variant": "Аппликатура ", "English": "Английские (D5, C#5)", "Solfege": "Сольфеджио (Ре, До#)",
            "German": "Немецкие (D, Cis, H)", "ABC": "Нотация ABC", "Jianpu": "Цифровая (цзяньпу)",
            "Instruments": "Инструменты", "Note names": "Названия нот", "Piano": "Пианино", "Help": "Справка",
            "Lessons": "Уроки", "Free": "Свободный вид", "Hands": "Руки",
            "RateBox title": "Нравится Ventage?", "RateBox message": "Оценка поможет другим музыкантам найти приложение.",
            "RateBox rateButton": "Оценить", "RateBox postponeButton": "Позже", "RateBox rejectButton": "Нет, спасибо",
        },
    },
    "Chinese": {
        "code": "zh",
        "instrument": lambda en: en.replace("Tin whistle in", "爱尔兰哨笛").replace("Low whistle in", "低音哨笛")
            .replace("Wooden flute in", "木长笛").replace("B♭", "降B调").replace("E♭", "降E调"),
        "phrases": {
            "Variant": "指法 ", "English": "英文音名 (D5, C#5)", "Solfege": "唱名 (Re, Do#)",
            "German": "德式音名 (D, Cis, H)", "ABC": "ABC 记谱", "Jianpu": "简谱",
            "Instruments": "乐器", "Note names": "音名", "Piano": "钢琴", "Help": "帮助", "Lessons": "课程", "Free": "自由视角", "Hands": "手",
            "RateBox title": "喜欢 Ventage 吗？", "RateBox message": "您的评分能帮助其他乐手找到它。",
            "RateBox rateButton": "去评分", "RateBox postponeButton": "以后再说", "RateBox rejectButton": "不用了",
        },
    },
    "German": {
        "code": "de",
        "instrument": lambda en: en.replace("Tin whistle in", "Tin Whistle in").replace("Low whistle in", "Low Whistle in")
            .replace("Wooden flute in", "Holzflöte in").replace("B♭", "B").replace("E♭", "Es"),
        "phrases": {
            "Variant": "Griff ", "English": "Englisch (D5, C#5)", "Solfege": "Solmisation (Re, Do#)",
            "German": "Deutsch (D, Cis, H)", "ABC": "ABC-Notation", "Jianpu": "Ziffernnotation (Jianpu)",
            "Instruments": "Instrumente", "Note names": "Notennamen", "Piano": "Klavier", "Help": "Hilfe",
            "Lessons": "Lektionen", "Free": "Freie Ansicht", "Hands": "Hände",
            "RateBox title": "Gefällt Ihnen Ventage?", "RateBox message": "Eine Bewertung hilft anderen, die App zu finden.",
            "RateBox rateButton": "Bewerten", "RateBox postponeButton": "Später", "RateBox rejectButton": "Nein, danke",
        },
    },
}

HELP = {"en": "Help/help_en.html", "ru": "Help/help_ru.html", "zh": "Help/help_zh.html", "de": "Help/help_de.html"}
LESSONS = "https://www.youtube.com/results?search_query=tin+whistle+lesson"


def tidy_chinese(title):
    # "爱尔兰哨笛 D" reads better as "D调爱尔兰哨笛".
    for key in ("C", "D", "F", "G"):
        if title.endswith(" " + key):
            return key + "调" + title[: -2]
    if "降" in title:
        base, key = title.split(" ", 1)
        return key + base
    return title


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    for language, table in LANGUAGES.items():
        phrases = dict(table["phrases"])
        for short, english in INSTRUMENTS.items():
            title = table["instrument"](english)
            if language == "Chinese":
                title = tidy_chinese(title)
            phrases[short] = title
            phrases[english] = title
        phrases["HelpLink"] = HELP[table["code"]]
        phrases["HelpLink3d"] = HELP[table["code"]]
        phrases["YoutubeLink"] = LESSONS
        doc = {"language": language, "code": table["code"], "phrases": dict(sorted(phrases.items()))}
        (OUT / f"{language}.json").write_text(json.dumps(doc, ensure_ascii=False, indent=2) + "\n", encoding="utf-8")


if __name__ == "__main__":
    main()
