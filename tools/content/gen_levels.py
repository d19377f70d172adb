#!/usr/bin/python3
"""Writes the generated levels of the campaign (the large stations and the
journeys built on them) into resources/data/levels/.

Run from anywhere:  tools/content/gen_levels.py [--check]

The layouts come from the large-station template in stationgen.py; this file
holds what is particular to each station: its floors, platforms, trains, exits
and the notices on its walls. Running it again writes the same files byte for
byte. --check only reports, without writing: the number of stages, the words
on signs and boards (names left out), the most new words one level brings, and
every word that comes back in fewer than three journeys.
"""
import json
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, HERE)

import check_content as cc  # noqa: E402
from stationgen import NOT_AT, NOTICES, Net, Station, T, dump  # noqa: E402

LEVELS = os.path.join(ROOT, "resources", "data", "levels")

# The main levels in the order the campaign plays them. Side levels take their
# parent's order and legs their head's; the hand-written files get the same
# numbers written into their "order" key.
MAIN_ORDER = [
    "001-flygplatsen", "002-kanda", "003-ueno", "004-ochanomizu", "005-shibuya", "006-yokohama",
    "015-shibuya-tokyu", "007-shinagawa", "016-kichijoji", "008-tokyo", "009-nakano", "017-shimbashi", "010-busta",
    "011-shinjuku", "018-tokyo-furikae", "012-ikebukuro", "019-ueno-delay", "013-shin-yokohama",
    "021-tokyo-shinkansen", "014-shin-osaka",
]
NET = Net(os.path.join(ROOT, "resources", "data", "network.json"))

# Train types, as the signs write them.
KAKUTEI = ("各駅停車", "local train", "lokaltåg", "lokaltåget")
FUTSU = ("普通", "local train", "lokaltåg", "lokaltåget")
KAISOKU = ("快速", "rapid", "snabbtåg", "snabbtåget")
KYUKO = ("急行", "express", "expresståg", "expresståget")
TOKKYU = ("特急", "limited express", "snabbexpress", "snabbexpressen")
NOZOMI = ("のぞみ", "Nozomi", "Nozomi", "Nozomi-tåget")
HIKARI = ("ひかり", "Hikari", "Hikari", "Hikari-tåget")
KODAMA = ("こだま", "Kodama", "Kodama", "Kodama-tåget")
NOZOMI_STOPS = ["tokyo", "shinagawa", "shin-yokohama", "nagoya", "kyoto", "shin-osaka"]
HIKARI_STOPS = ["tokyo", "shinagawa", "shin-yokohama", "odawara", "shizuoka", "hamamatsu", "nagoya", "gifu-hashima", "maibara", "kyoto", "shin-osaka"]
TOKKYU_TY = ["shibuya", "naka-meguro", "jiyugaoka", "musashi-kosugi", "kikuna", "yokohama"]
KYUKO_TY = ["shibuya", "naka-meguro", "gakugei-daigaku", "jiyugaoka", "denenchofu", "tamagawa",
            "musashi-kosugi", "hiyoshi", "tsunashima", "kikuna", "yokohama"]
UP = ("上り", "inbound (up)", "mot Tokyo (uppåt)")
DOWN = ("下り", "outbound (down)", "från Tokyo (nedåt)")


# What is new at each station, for its briefing card (English, Swedish).
BRIEF = {
    "015-shibuya-tokyu": (
        "New: train types. On the Toyoko Line the 特急 (limited express) and the 急行 (express) both run towards "
        "Yokohama, but only one of them stops at 学芸大学: read the train type and its stops before you board.",
        "Nytt: tågtyper. På Toyokolinjen går både 特急 (snabbexpressen) och 急行 (expresståget) mot Yokohama, men"
        " bara det ena stannar i 学芸大学: läs tågtypen och hållplatserna innan du stiger på."),
    "016-kichijoji": (
        "New: 上り (up) and 下り (down). On the Chuo Line, trains towards Tokyo are up trains; 国分寺 lies the other"
        " way, so look for 下り, and check where the train ends.",
        "Nytt: 上り (uppåt) och 下り (nedåt). På Chuolinjen är tåg mot Tokyo uppåt-tåg; 国分寺 ligger åt andra "
        "hållet, så leta efter 下り och se efter var tåget slutar."),
    "017-shimbashi": (
        "New: 終点, the last stop. The Ginza Line ends at 渋谷, and its trains there say so: the one for 渋谷 is "
        "yours, and you ride it to the end of the line.",
        "Nytt: 終点, slutstationen. Ginzalinjen slutar i 渋谷, och tågen dit säger det: tåget mot 渋谷 är ditt, och"
        " du åker med det till linjens slut."),
    "018-tokyo-furikae": (
        "New: a line at a standstill. The Yamanote Line is suspended (運転見合わせ); the notices name the other "
        "ways round (振替輸送). Ride another line to 神田 and change there to the Ginza Line for Shibuya.",
        "Nytt: en linje som står still. Yamanotelinjen är inställd (運転見合わせ); anslagen visar andra vägar "
        "(振替輸送). Åk en annan linje till 神田 och byt där till Ginzalinjen mot Shibuya."),
    "019-ueno-delay": (
        "New: delays (遅延) and a time limit. The Yamanote Line is running about 15 minutes late, while the "
        "Keihin-Tohoku Line runs the same way to 東京 on time. You have four minutes.",
        "Nytt: förseningar (遅延) och en tidsgräns. Yamanotelinjen är ungefär 15 minuter sen, medan "
        "Keihin-Tohokulinjen går samma väg till 東京 i tid. Du har fyra minuter."),
    "021-tokyo-shinkansen": (
        "New: the three shinkansen. のぞみ (Nozomi) stops least and runs past 小田原, ひかり (Hikari) stops there only"
        " now and then, こだま (Kodama) at every station. Buy the ticket, then read each train's stops.",
        "Nytt: de tre shinkansentågen. のぞみ (Nozomi) stannar minst och susar förbi 小田原, ひかり (Hikari) stannar "
        "där bara ibland, こだま (Kodama) vid varje station. Köp biljetten och läs sedan varje tågs hållplatser."),
    "s08-hamamatsucho": (
        "New: settling up (精算). Each of your three travellers pays with a card of their own, and none holds "
        "the モノレール fare to the airport: top each card up at the machine (チャージ) before the gates.",
        "Nytt: att betala mellanskillnaden (精算). Dina tre resenärer betalar var och en med sitt eget kort, "
        "och inget räcker till モノレール-resan till flygplatsen: ladda varje kort i automaten (チャージ) före "
        "spärrarna."),
    "s09-yokohama": (
        "New: one station, five railways, each behind gates of its own. The 東急東横線 for 自由が丘 lies deep "
        "underground: follow its name, not just the word for gates.",
        "Nytt: en station, fem järnvägar, var och en bakom egna spärrar. 東急東横線 mot 自由が丘 ligger djupt under "
        "jord: följ dess namn, inte bara ordet för spärrar."),
    "s11-ikebukuro": (
        "New: exits named after department stores. At Ikebukuro the 西武 store is by the 東口 (east exit) and the"
        " 東武 store by the 西口 (west exit), the other way round from what their names say.",
        "Nytt: utgångar som heter som varuhus. I Ikebukuro ligger 西武 vid 東口 (östra utgången) och 東武 vid 西口 "
        "(västra utgången), tvärtom mot vad namnen säger."),
    "s12-yotsuya": (
        "New: the local is the one. The 快速 (rapid) runs straight past 市ケ谷; only the 各駅停車 (local) stops there.",
        "Nytt: här är det lokaltåget som gäller. 快速 (snabbtåget) kör förbi 市ケ谷; bara 各駅停車 (lokaltåget) "
        "stannar där."),
    "s13-shinagawa": (
        "New: two lines side by side. The 山手線 and the 京浜東北線 run next to each other to 有楽町: either will take "
        "you there, if it runs the right way.",
        "Nytt: två linjer sida vid sida. 山手線 och 京浜東北線 går bredvid varandra till 有楽町: båda tar dig dit, om de"
        " går åt rätt håll."),
    "s14-akihabara": (
        "New: a rapid that runs past. The 京浜東北線 快速 (rapid) does not stop at 御徒町, one station away; the 山手線 "
        "stops everywhere.",
        "Nytt: ett snabbtåg som susar förbi. 京浜東北線 快速 (snabbtåget) stannar inte i 御徒町, en station bort; 山手線 "
        "stannar överallt."),
}


def meta(id, name, to, here, **kw):
    # The order is filled in from MAIN_ORDER once every level is known.
    m = {"id": id, "kind": kw.pop("kind", "main"), "order": 0}
    if "parent" in kw:
        m["parent"] = kw.pop("parent")
    if "next" in kw:
        m["next"] = kw.pop("next")
    m["name"] = name
    if "briefing" in kw:
        # The card shown before the first run: what is new at this station.
        en, sv = kw.pop("briefing")
        m["briefing"] = {"en": en, "sv": sv}
    if here:
        m["destination"] = NET.name(to)
        m["station"] = here
        m["to"] = to
    else:
        m["destination"] = kw.pop("destination")
    m.update(kw)
    return m


def route_map(lid, here, n=4):
    """A route map sign: the stations on both sides of here."""
    line = NET.lines[lid]
    s = line["stations"]
    i = s.index(here)
    if line.get("loop"):
        part = [s[(i + k) % len(s)] for k in range(-n, n + 1)]
    else:
        part = s[max(0, i - n): i + n + 1]
    ja = "路線図 " + NET.line_text(lid)["ja"] + " " + "・".join(NET.ja(x) for x in part)
    en = "Route map, " + NET.line_text(lid)["en"] + ": " + ", ".join(NET.name(x)["en"] for x in part)
    sv = "Linjekarta, " + NET.line_text(lid)["sv"] + ": " + ", ".join(NET.name(x)["sv"] for x in part)
    return (ja, en, sv)


# --- The stations ---------------------------------------------------------------

def kichijoji():
    """上り and 下り: the Chuo Line signs say which way is up (towards Tokyo)."""
    return Station({
        "meta": meta("016-kichijoji", T("吉祥寺", "Up or Down", "Uppåt eller nedåt"), "kokubunji", "kichijoji",
                     difficulty=3, party=1, fareYen=180, parSec=240, melody="b", crowd=1, clutter=1,
                     briefing=BRIEF["016-kichijoji"], rewards={"skillPoints": 1}),
        "net": NET, "here": "kichijoji",
        "islands": [
            ({"track": 1, "line": "chuo-sobu-local", "to": "mitaka", "dir": DOWN, "kind": KAKUTEI, "short": True,
              "schedule": (14, 80, 24)},
             {"track": 2, "line": "chuo-sobu-local", "to": "chiba", "dir": UP, "kind": KAKUTEI, "schedule": (44, 80, 24)}),
            ({"track": 3, "line": "chuo-rapid", "to": "takao", "dir": DOWN, "kind": KAISOKU, "schedule": (54, 80, 24)},
             {"track": 4, "line": "chuo-rapid", "to": "tokyo", "dir": UP, "kind": KAISOKU, "schedule": (8, 80, 24)}),
        ],
        "platform_len": 30, "west_exits": ["北口", "中央口"], "east_exits": ["南口", "公園口"],
        "west_gates": ["中央改札"], "east_gates": ["公園口"], "start": "east",
        "fixed_signs": [
            ("上り 新宿・東京方面 下り 三鷹・立川方面", "Up: towards Shinjuku and Tokyo. Down: towards Mitaka and Tachikawa",
             "Uppåt: mot Shinjuku och Tokyo. Nedåt: mot Mitaka och Tachikawa"),
            ("中央線は東京に向かう電車が上りです", "On the Chuo Line, trains towards Tokyo are 'up' trains",
             "På Chuolinjen är tåg mot Tokyo 'uppåt'-tåg"),
            route_map("chuo-rapid", "kichijoji"),
        ],
    })


def shimbashi():
    """終点: the Ginza Line ends at Shibuya, and its trains say so."""
    return Station({
        "meta": meta("017-shimbashi", T("新橋", "End of the Line", "Slutstationen"), "shibuya", "shimbashi",
                     difficulty=3, party=2, fareYen=210, parSec=240, melody="c", crowd=2, clutter=1,
                     briefing=BRIEF["017-shimbashi"], rewards={"skillPoints": 1}),
        "net": NET, "here": "shimbashi", "below": True, "b1": True,
        "islands": [
            ({"track": 1, "line": "ginza", "to": "asakusa", "schedule": (14, 70, 22)},
             {"track": 2, "line": "ginza", "to": "shibuya", "schedule": (30, 70, 22),
              "notice": ("この電車は終点渋谷まで参ります", "This train runs to its last stop, Shibuya",
                         "Det här tåget går till slutstationen Shibuya")}),
        ],
        "platform_len": 28,
        "west_exits": [("銀座口", "Ginza exit", "Ginza-utgången"), ("汐留口", "Shiodome exit", "Shiodome-utgången")],
        "east_exits": [("日比谷口", "Hibiya exit", "Hibiya-utgången"), ("烏森口", "Karasumori exit", "Karasumori-utgången")],
        "west_gates": [("銀座線改札", "Ginza Line gates", "Ginzalinjens spärrar")],
        "east_gates": [("汐留口", "Shiodome exit", "Shiodome-utgången")], "start": "b1", "start_side": "west",
        "fixed_signs": [
            ("銀座線 終点 渋谷・浅草", "Ginza Line: last stops Shibuya and Asakusa", "Ginzalinjen: slutstationer Shibuya och Asakusa"),
            ("次は終点渋谷です。お出口は右側です", "Next: Shibuya, the last stop. Doors open on the right",
             "Nästa: Shibuya, slutstation. Dörrarna öppnas på höger sida"),
            ("JR線 乗り換え 山手線", "Transfer to JR: Yamanote Line", "Byte till JR: Yamanotelinjen"),
            route_map("ginza", "shimbashi"),
        ],
    })


def tokyo_furikae():
    """運転見合わせ: the Yamanote Line stands still; the Chuo Line to Kanda and
    the Ginza Line from there are the way round."""
    return Station({
        "meta": meta("018-tokyo-furikae", T("東京", "Suspended", "Inställt"), "kanda", "tokyo",
                     next="018b-kanda-ginza", difficulty=4, party=2, fareYen=150, parSec=200, melody="a",
                     crowd=3, clutter=2, noise=1, briefing=BRIEF["018-tokyo-furikae"], rewards={"skillPoints": 2}),
        "net": NET, "here": "tokyo", "b1": True,
        "islands": [
            ({"track": 1, "line": "chuo-rapid", "to": "takao", "schedule": (40, 90, 26)},
             {"track": 2, "line": "chuo-rapid", "to": "takao", "schedule": (85, 90, 26)}),
            ({"track": 3, "line": "keihin-tohoku", "to": "omiya", "schedule": (70, 90, 26)}, None),
            (None, {"track": 6, "line": "keihin-tohoku", "to": "ofuna", "schedule": (25, 90, 26)}),
        ],
        "platform_len": 34,
        "west_exits": [("丸の内中央口", "Marunouchi central exit", "Marunouchi centrala utgången"),
                       ("丸の内北口", "Marunouchi north exit", "Marunouchi norra utgången")],
        "east_exits": [("八重洲中央口", "Yaesu central exit", "Yaesu centrala utgången"),
                       ("八重洲南口", "Yaesu south exit", "Yaesu södra utgången")],
        "west_gates": ["中央改札", ("丸の内北口", "Marunouchi north exit", "Marunouchi norra utgången")],
        "east_gates": [("八重洲中央口", "Yaesu central exit", "Yaesu centrala utgången")],
        "start": "b1", "start_side": "west", "passage_stairs": ("east",),
        "fixed_signs": [
            ("山手線は人身事故のため運転見合わせ", "Yamanote Line suspended after an accident", "Yamanotelinjen inställd efter en olycka", 3),
            ("4・5番線 山手線 運転見合わせ", "Tracks 4 and 5, Yamanote Line: suspended", "Spår 4 och 5, Yamanotelinjen: inställd", 2),
            ("振替輸送 中央線快速 京浜東北線 東京メトロ銀座線", "Alternative transport: Chuo Line Rapid, Keihin-Tohoku Line, Tokyo Metro Ginza Line",
             "Ersättningstrafik: Chuolinjens snabbtåg, Keihin-Tohokulinjen, Tokyo Metro Ginzalinjen", 3),
            ("渋谷方面へは神田で銀座線にお乗り換えください", "For Shibuya: change to the Ginza Line at Kanda",
             "Till Shibuya: byt till Ginzalinjen i Kanda", 2),
            ("山手線 運転再開は未定です", "Yamanote Line: no time yet for the service to resume",
             "Yamanotelinjen: ännu ingen tid för när trafiken återupptas"),
            ("1・2番線 中央線快速 神田・御茶ノ水・新宿方面", "Tracks 1 and 2, Chuo Line Rapid: towards Kanda, Ochanomizu and Shinjuku",
             "Spår 1 och 2, Chuolinjen snabbtåg: mot Kanda, Ochanomizu och Shinjuku"),
            ("3番線 京浜東北線 神田・上野・大宮方面", "Track 3, Keihin-Tohoku Line: towards Kanda, Ueno and Omiya",
             "Spår 3, Keihin-Tohokulinjen: mot Kanda, Ueno och Omiya", 2),
            route_map("chuo-rapid", "tokyo"),
        ],
    })


def kanda_ginza():
    """振替輸送: out of JR at Kanda and down to the Ginza Line."""
    return Station({
        "meta": meta("018b-kanda-ginza", T("神田", "The Way Round", "Omvägen"), "shibuya", "kanda",
                     kind="leg", difficulty=4, fareYen=210, parSec=150, crowd=2, clutter=1),
        "net": NET, "here": "kanda", "below": True, "b1": True,
        "islands": [
            ({"track": 1, "line": "ginza", "to": "asakusa", "schedule": (12, 75, 22)},
             {"track": 2, "line": "ginza", "to": "shibuya", "schedule": (40, 75, 22)}),
        ],
        "platform_len": 26, "west_exits": ["北口", "東口"], "east_exits": ["西口", "南口"],
        "west_gates": [("銀座線のりば", "Ginza Line", "Ginzalinjen")], "east_gates": [],
        "start": "b1", "start_side": "east", "passage_stairs": ("west",),
        "fixed_signs": [
            ("お出口は右側です", "The doors open on the right", "Dörrarna öppnas på höger sida"),
            ("振替輸送 JR線のきっぷで銀座線に乗車できます", "Alternative transport: JR tickets are valid on the Ginza Line",
             "Ersättningstrafik: JR-biljetter gäller på Ginzalinjen"),
            ("地下鉄 銀座線乗り換え ↓", "Subway: change to the Ginza Line ↓", "Tunnelbana: byte till Ginzalinjen ↓"),
            ("振替輸送 ICカードは対象外です", "Alternative transport does not cover IC cards", "Ersättningstrafiken gäller inte IC-kort"),
            route_map("ginza", "kanda"),
        ],
    })


def kyoto():
    """A large Kyoto: the shinkansen behind its own gates on the Hachijo side."""
    return Station({
        "meta": meta("s07-kyoto", T("京都", "Kyoto Hachijo", "Kyoto Hachijo"), "shin-osaka", "kyoto",
                     kind="side", parent="013-shin-yokohama", next="s07b-osaka", difficulty=4, party=2,
                     fareYen=1450, parSec=150, ticketRequired=True, melody="d", crowd=2, clutter=2,
                     rewards={"skillPoints": 2}),
        "net": NET, "here": "kyoto", "b1": True,
        "islands": [
            ({"track": 11, "line": "tokaido-shinkansen", "to": "tokyo", "kind": NOZOMI, "stops": NOZOMI_STOPS, "schedule": (16, 90, 26)},
             {"track": 12, "line": "tokaido-shinkansen", "to": "tokyo", "kind": KODAMA, "schedule": (60, 90, 26)}),
            ({"track": 13, "line": "tokaido-shinkansen", "to": "shin-osaka", "kind": HIKARI, "stops": HIKARI_STOPS, "schedule": (30, 90, 26)},
             {"track": 14, "line": "tokaido-shinkansen", "to": "shin-osaka", "kind": NOZOMI, "stops": NOZOMI_STOPS, "schedule": (75, 90, 26)}),
        ],
        "platform_len": 34, "west_exits": [("烏丸中央口", "Karasuma central exit", "Karasuma centrala utgången")],
        "east_exits": [("八条口", "Hachijo exit", "Hachijo-utgången"), "西口"],
        "west_gates": [("新幹線中央口", "Shinkansen central gates", "Shinkansens centrala spärrar")],
        "east_gates": [("新幹線八条口", "Shinkansen Hachijo gates", "Shinkansens Hachijo-spärrar")],
        "start": "b1", "start_side": "east", "passage_stairs": ("west",),
        "fixed_signs": [
            ("新幹線 きっぷうりば 自由席 指定席", "Shinkansen tickets: unreserved and reserved seats", "Shinkansenbiljetter: oreserverade och reserverade platser"),
            ("11・12番線 東京方面 13・14番線 新大阪方面", "Tracks 11 and 12 for Tokyo, 13 and 14 for Shin-Osaka",
             "Spår 11 och 12 mot Tokyo, 13 och 14 mot Shin-Osaka"),
            ("自由席 1・2・3号車", "Unreserved seats: cars 1, 2 and 3", "Oreserverade platser: vagn 1, 2 och 3"),
            ("地下鉄 近鉄線 乗り換え", "Transfer: subway, Kintetsu Line", "Byte: tunnelbana, Kintetsulinjen"),
            route_map("tokaido-shinkansen", "kyoto"),
        ],
    })


OSAKA_LINE = {"ja": "JR神戸線", "romaji": "JR Kobe-sen", "en": "JR Kobe Line", "sv": "JR Kobelinjen"}
OSAKA_LOOP = {"ja": "大阪環状線", "romaji": "Osaka Kanjo-sen", "en": "Osaka Loop Line", "sv": "Osakas ringlinje"}


def place(ja, romaji):
    return {"ja": ja, "romaji": romaji, "en": romaji, "sv": romaji}


def osaka():
    """Osaka: the 新快速 passes 元町; the 普通 and 快速 stop there."""
    motomachi = place("元町", "Motomachi")
    return Station({
        "meta": meta("s07b-osaka", T("大阪", "Osaka", "Osaka"), None, None, kind="leg",
                     destination=motomachi, difficulty=4, fareYen=410, parSec=120, crowd=3, clutter=2, noise=2),
        "net": None, "here_ja": "大阪",
        "islands": [
            ({"track": 1, "line_text": OSAKA_LOOP, "dest_text": place("西九条", "Nishikujo"), "schedule": (10, 70, 22)},
             {"track": 2, "line_text": OSAKA_LOOP, "dest_text": place("京橋", "Kyobashi"), "schedule": (40, 70, 22)}),
            ({"track": 5, "line_text": OSAKA_LINE, "dest_text": place("西明石", "Nishi-Akashi"), "kind": FUTSU, "correct": True,
              "schedule": (30, 90, 26)},
             {"track": 6, "line_text": OSAKA_LINE, "dest_text": place("姫路", "Himeji"), "kind": ("新快速", "special rapid", "särskilt snabbtåg", "det särskilda snabbtåget"),
              "skips": ("元町", "Motomachi"), "schedule": (60, 90, 26)}),
            ({"track": 7, "line_text": OSAKA_LINE, "dest_text": place("網干", "Aboshi"), "kind": KAISOKU, "correct": True,
              "schedule": (75, 90, 26)},
             {"track": 8, "line_text": {"ja": "JR京都線", "romaji": "JR Kyoto-sen", "en": "JR Kyoto Line", "sv": "JR Kyotolinjen"},
              "dest_text": place("京都", "Kyoto"), "schedule": (20, 90, 26)}),
        ],
        "platform_len": 34, "min_height": 19,
        "west_exits": [("御堂筋口", "Midosuji exit", "Midosuji-utgången"), "中央口"],
        "east_exits": [("桜橋口", "Sakurabashi exit", "Sakurabashi-utgången"), ("連絡橋口", "Bridge exit", "Broutgången")],
        "west_gates": ["中央改札", ("御堂筋口", "Midosuji gates", "Midosuji-spärrarna")],
        "east_gates": [("桜橋口", "Sakurabashi exit", "Sakurabashi-utgången")],
        "start": "west", "floor_names": ["1F", "2F"],
        "fixed_signs": [
            ("お出口は左側です", "The doors open on the left", "Dörrarna öppnas på vänster sida"),
            ("新快速は元町には止まりません 普通・快速をご利用ください", "The special rapid does not stop at Motomachi: take a local or rapid train",
             "Det särskilda snabbtåget stannar inte i Motomachi: ta ett lokaltåg eller snabbtåg"),
            ("神戸線 三ノ宮・元町・神戸方面 5〜8番線", "Kobe Line towards Sannomiya, Motomachi and Kobe: tracks 5 to 8",
             "Kobelinjen mot Sannomiya, Motomachi och Kobe: spår 5 till 8"),
            ("停車駅 新快速 大阪・尼崎・芦屋・三ノ宮・神戸", "Special rapid stops: Osaka, Amagasaki, Ashiya, Sannomiya, Kobe",
             "Det särskilda snabbtåget stannar i Osaka, Amagasaki, Ashiya, Sannomiya, Kobe"),
            ("快速・普通は元町に止まります", "The rapid and the local stop at Motomachi",
             "Snabbtåget och lokaltåget stannar i Motomachi"),
        ],
    })


def shinjuku():
    """Shinjuku from the subway passage: the loop line's two tracks are 14 and 15."""
    return Station({
        "meta": meta("s10-shinjuku", T("新宿", "Shinjuku Underground", "Shinjuku under jord"), "shibuya", "shinjuku",
                     kind="side", parent="011-shinjuku", next="s10b-shibuya-ginza", difficulty=4, party=1,
                     fareYen=170, parSec=240, melody="b", crowd=3, clutter=3, noise=2, rewards={"skillPoints": 2}),
        "net": NET, "here": "shinjuku", "b1": True,
        "islands": [
            ({"track": 7, "line": "chuo-rapid", "to": "tokyo", "schedule": (20, 80, 24)},
             {"track": 8, "line": "chuo-rapid", "to": "tokyo", "schedule": (60, 80, 24)}),
            ({"track": 11, "line": "chuo-rapid", "to": "takao", "schedule": (35, 80, 24)},
             {"track": 12, "line": "chuo-rapid", "to": "takao", "schedule": (70, 80, 24)}),
            ({"track": 14, "line": "yamanote", "to": "shinagawa", "dir": ("内回り", "inner loop", "inre slingan"), "schedule": (45, 70, 24)},
             {"track": 15, "line": "yamanote", "to": "ikebukuro", "dir": ("外回り", "outer loop", "yttre slingan"), "schedule": (10, 70, 24)}),
        ],
        "platform_len": 36, "west_exits": ["西口", "中央口", ("中央西口", "Central west exit", "Centrala västra utgången")],
        "east_exits": ["東口", "南口", "新南口"],
        "west_gates": [("西改札", "West gates", "Västra spärrarna"), ("中央西改札", "Central west gates", "Centrala västra spärrarna")],
        "east_gates": [("中央東改札", "Central east gates", "Centrala östra spärrarna"), ("東改札", "East gates", "Östra spärrarna")],
        "start": "b1", "start_side": "west", "passage_stairs": ("east",),
        "fixed_signs": [
            ("地下鉄 丸ノ内線 都営新宿線", "Subway: Marunouchi Line, Toei Shinjuku Line",
             "Tunnelbana: Marunouchilinjen, Toei Shinjukulinjen"),
            ("JR線 乗り換え 中央東改札 ↑", "JR lines: central east gates ↑", "JR-linjerna: centrala östra spärrarna ↑"),
            ("14番線 山手線 渋谷・品川方面 15番線 池袋・上野方面", "Track 14: Yamanote Line towards Shibuya and Shinagawa; 15: towards Ikebukuro and Ueno",
             "Spår 14: Yamanotelinjen mot Shibuya och Shinagawa; 15: mot Ikebukuro och Ueno"),
            route_map("yamanote", "shinjuku"),
            route_map("chuo-rapid", "shinjuku"),
        ],
    })


def shibuya_ginza():
    """Shibuya's Ginza Line platform is three floors up, above the street."""
    return Station({
        "meta": meta("s10b-shibuya-ginza", T("渋谷", "Up to the Ginza Line", "Upp till Ginzalinjen"), "ginza", "shibuya",
                     kind="leg", difficulty=4, fareYen=180, parSec=220, crowd=3, clutter=2, noise=1),
        "net": NET, "here": "shibuya", "b1": True, "floor_names": ["1F", "2F", "3F"],
        "islands": [
            ({"track": 1, "line": "ginza", "to": "asakusa", "schedule": (15, 70, 22)},
             {"track": 2, "line": "ginza", "to": "tameike-sanno", "short": True, "schedule": (50, 70, 22)}),
        ],
        "platform_len": 26, "west_exits": ["ハチ公口", "東口"], "east_exits": ["西口", ("宮益坂口", "Miyamasuzaka exit", "Miyamasuzaka-utgången")],
        "west_gates": [("銀座線改札", "Ginza Line gates", "Ginzalinjens spärrar")], "east_gates": [("東口改札", "East gates", "Östra spärrarna")],
        "start": "b1", "start_side": "east",
        "fixed_signs": [
            ("お出口は左側です", "The doors open on the left", "Dörrarna öppnas på vänster sida"),
            ("銀座線 3階 ↑ エスカレーター", "Ginza Line: third floor ↑, escalators", "Ginzalinjen: tredje våningen ↑, rulltrappor"),
            ("1・2番線 銀座線 表参道・銀座・浅草方面", "Tracks 1 and 2, Ginza Line: towards Omotesando, Ginza and Asakusa",
             "Spår 1 och 2, Ginzalinjen: mot Omotesando, Ginza och Asakusa"),
            ("2番線の電車は溜池山王止まりです", "The train on track 2 terminates at Tameike-sanno", "Tåget på spår 2 slutar i Tameike-sanno", 2),
            route_map("ginza", "shibuya"),
        ],
    })


def yokohama():
    """Yokohama: five companies' gates; the Tokyu Line is four floors down."""
    return Station({
        "meta": meta("s09-yokohama", T("横浜", "Five Railways", "Fem järnvägar"), "jiyugaoka", "yokohama",
                     kind="side", parent="006-yokohama", difficulty=3, party=2, fareYen=280, parSec=240,
                     melody="c", crowd=2, clutter=2, briefing=BRIEF["s09-yokohama"], rewards={"skillPoints": 1}),
        "net": NET, "here": "yokohama", "below": True, "b1": True, "floor_names": ["B5", "B3", "B1"],
        "islands": [
            ({"track": 1, "line": "minatomirai", "to": "motomachi-chukagai", "schedule": (20, 100, 28)},
             {"track": 2, "line": "toyoko", "to": "shibuya", "kind": TOKKYU, "stops": TOKKYU_TY, "schedule": (50, 100, 28)}),
        ],
        "platform_len": 38, "west_width": 18, "min_height": 19,
        "west_exits": ["東口", ("きた東口", "North-east exit", "Nordöstra utgången")],
        "east_exits": ["西口", ("みなみ西口", "South-west exit", "Sydvästra utgången")],
        "west_gates": [("東急線・みなとみらい線 正面改札", "Tokyu and Minatomirai Lines, main gates",
                        "Tokyu- och Minatomirailinjerna, huvudspärrarna")],
        "east_gates": [("東急線・みなとみらい線 南改札", "Tokyu and Minatomirai Lines, south gates",
                        "Tokyu- och Minatomirailinjerna, södra spärrar")],
        "start": "b1", "start_side": "west", "passage_stairs": ("east",),
        "fixed_signs": [
            ("← JR線 京急線 相鉄線", "← JR, Keikyu and Sotetsu Lines", "← JR-, Keikyu- och Sotetsulinjerna", 2),
            ("東急線・みなとみらい線 乗り換え →", "Transfer: Tokyu and Minatomirai Lines →", "Byte: Tokyu- och Minatomirailinjerna →", 3),
            ("地下鉄 ブルーライン 乗り換え", "Transfer: subway Blue Line", "Byte: tunnelbanans Blå linje", 1),
            ("2番線 東急東横線 特急 渋谷行き 自由が丘に止まります", "Track 2: Toyoko Line limited express for Shibuya, stops at Jiyugaoka",
             "Spår 2: Toyokolinjens snabbexpress till Shibuya, stannar i Jiyugaoka", 2),
            ("西口 百貨店 バスターミナル", "West exit: department stores, bus terminal", "Västra utgången: varuhus, bussterminal", 2),
            route_map("toyoko", "yokohama"),
        ],
    })


def ikebukuro():
    """Ikebukuro: the Seibu store is at the east exit and the Tobu store at the west."""
    return Station({
        "meta": meta("s11-ikebukuro", T("池袋", "East Is Seibu", "Öster är Seibu"), "shinjuku", "ikebukuro",
                     kind="side", parent="012-ikebukuro", difficulty=4, party=2, fareYen=170, parSec=240,
                     melody="b", crowd=3, clutter=3, noise=1, briefing=BRIEF["s11-ikebukuro"], rewards={"skillPoints": 1}),
        "net": NET, "here": "ikebukuro", "b1": True,
        "islands": [
            ({"track": 5, "line": "yamanote", "to": "shibuya", "dir": ("内回り", "inner loop", "inre slingan"), "schedule": (30, 90, 26)},
             {"track": 7, "line": "yamanote", "to": "ueno", "dir": ("外回り", "outer loop", "yttre slingan"), "schedule": (70, 90, 26)}),
        ],
        "platform_len": 38, "west_width": 18, "min_height": 19,
        "west_exits": ["西口", ("東武", "Tobu", "Tobu")], "east_exits": ["東口", ("西武", "Seibu", "Seibu")],
        "west_gates": ["中央改札", ("北改札", "North gates", "Norra spärrarna")],
        "east_gates": [("南改札", "South gates", "Södra spärrarna")],
        "start": "b1", "start_side": "east", "passage_stairs": ("west",),
        "fixed_signs": [
            ("東口 西武百貨店 西口 東武百貨店", "East exit: Seibu department store; west exit: Tobu department store",
             "Östra utgången: varuhuset Seibu; västra utgången: varuhuset Tobu", 3),
            ("西武池袋線 東口 東武東上線 西口", "Seibu Ikebukuro Line: east exit; Tobu Tojo Line: west exit",
             "Seibu Ikebukuro-linjen: östra utgången; Tobu Tojo-linjen: västra utgången", 2),
            ("地下鉄 丸ノ内線 有楽町線 乗り換え", "Transfer: subway Marunouchi and Yurakucho Lines",
             "Byte: tunnelbanans Marunouchi- och Yurakucholinjer", 2),
            ("山手線 5番線 新宿・渋谷方面 7番線 大塚・上野方面", "Yamanote Line: track 5 towards Shinjuku and Shibuya, track 7 towards Otsuka and Ueno",
             "Yamanotelinjen: spår 5 mot Shinjuku och Shibuya, spår 7 mot Otsuka och Ueno", 2),
            route_map("yamanote", "ikebukuro"),
        ],
    })


def hamamatsucho():
    """精算: three travellers whose cards hold too little for the monorail fare."""
    return Station({
        "meta": meta("s08-hamamatsucho", T("浜松町", "Pay the Difference", "Betala mellanskillnaden"), "haneda-t1",
                     "hamamatsucho", kind="side", parent="012-ikebukuro", difficulty=4, party=3, individualCards=True,
                     fareYen=520, parSec=240, melody="a", crowd=2, clutter=1, briefing=BRIEF["s08-hamamatsucho"],
                     rewards={"skillPoints": 2}),
        "net": NET, "here": "hamamatsucho", "b1": True, "floor_names": ["1F", "2F", "3F"],
        "islands": [
            ({"track": 1, "line": "monorail", "to": "haneda-t2", "cars": 6, "kind": ("空港快速", "airport rapid", "flygsnabbtåg", "flygsnabbtåget"),
              "stops": ["haneda-t2", "haneda-t1", "haneda-t3", "hamamatsucho"], "schedule": (60, 110, 30)},
             {"track": 2, "line": "monorail", "to": "haneda-t2", "cars": 6, "kind": FUTSU, "schedule": (115, 110, 30)}),
        ],
        "platform_len": 36, "west_width": 18, "min_height": 17,
        "west_exits": ["北口", "南口"], "east_exits": [("世界貿易センター", "World Trade Center", "World Trade Center")],
        "west_gates": [("モノレール改札", "Monorail gates", "Monorailens spärrar")], "east_gates": [],
        "start": "b1", "start_side": "east", "passage_stairs": ("west",),
        "fixed_signs": [
            ("ICカードの残高が不足しています 精算機でチャージしてください", "Your IC card's balance is too low: top it up at the fare adjustment machine",
             "För lite pengar på IC-kortet: ladda det vid efterbetalningsautomaten", 3),
            ("東京モノレール 羽田空港まで 大人520円", "Tokyo Monorail to Haneda Airport: adults 520 yen", "Tokyo Monorail till Haneda flygplats: vuxna 520 yen", 2),
            ("空港快速 羽田空港第3ターミナル・第1ターミナル・第2ターミナルに止まります", "Airport rapid: stops at Haneda Terminals 3, 1 and 2",
             "Flygsnabbtåget stannar vid Hanedas terminaler 3, 1 och 2", 2),
            ("のりこし精算機 ← 精算所", "← Fare adjustment machines and office", "← Efterbetalningsautomater och -kontor", 2),
            ("JR線 乗り換え 山手線 京浜東北線", "Transfer to JR: Yamanote and Keihin-Tohoku Lines", "Byte till JR: Yamanote- och Keihin-Tohokulinjerna", 1),
            ("精算 運賃表 羽田空港 520円", "Fare adjustment: fare chart, Haneda Airport 520 yen", "Efterbetalning: taxetabell, Haneda flygplats 520 yen", 1),
            route_map("monorail", "hamamatsucho"),
        ],
    })


def shibuya_tokyu():
    """Train types: the 特急 passes 学芸大学, the 急行 stops there."""
    return Station({
        "meta": meta("015-shibuya-tokyu", T("渋谷", "Express or Local", "Express eller lokaltåg"), "gakugei-daigaku",
                     "shibuya", difficulty=3, party=2, fareYen=180, parSec=240, melody="c", crowd=2, clutter=1,
                     briefing=BRIEF["015-shibuya-tokyu"], rewards={"skillPoints": 1}),
        "net": NET, "here": "shibuya", "below": True, "b1": True, "floor_names": ["B5", "B3", "B1"],
        "islands": [
            ({"track": 3, "line": "toyoko", "to": "yokohama", "kind": TOKKYU, "stops": TOKKYU_TY,
              "skips": ("学芸大学", "Gakugei-Daigaku"), "schedule": (20, 70, 22)},
             {"track": 4, "line": "toyoko", "to": "yokohama", "kind": KYUKO, "stops": KYUKO_TY, "schedule": (52, 70, 22)}),
            ({"track": 5, "line": "fukutoshin", "to": "wakoshi", "schedule": (35, 80, 24)},
             {"track": 6, "line": "fukutoshin", "to": "wakoshi", "schedule": (70, 80, 24)}),
        ],
        "platform_len": 36, "west_width": 16,
        "west_exits": ["ハチ公口", ("宮益坂口", "Miyamasuzaka exit", "Miyamasuzaka-utgången")],
        "east_exits": ["東口", "新南口"],
        "west_gates": [("東急線 中央改札", "Tokyu Line central gates", "Tokyulinjens centrala spärrar")],
        "east_gates": [("東急線 南改札", "Tokyu Line south gates", "Tokyulinjens södra spärrar")],
        "start": "b1", "start_side": "west", "passage_stairs": ("east",),
        "fixed_signs": [
            ("停車駅 特急 渋谷・中目黒・自由が丘・武蔵小杉・菊名・横浜", "Limited express stops: Shibuya, Naka-Meguro, Jiyugaoka, Musashi-Kosugi, Kikuna, Yokohama",
             "Snabbexpressen stannar i Shibuya, Naka-Meguro, Jiyugaoka, Musashi-Kosugi, Kikuna, Yokohama", 2),
            ("停車駅 急行 渋谷・中目黒・学芸大学・自由が丘・田園調布", "Express stops: Shibuya, Naka-Meguro, Gakugei-Daigaku, Jiyugaoka, Den-en-chofu",
             "Expresståget stannar i Shibuya, Naka-Meguro, Gakugei-Daigaku, Jiyugaoka, Den-en-chofu", 2),
            ("急行は学芸大学に止まります 特急は通過します", "The express stops at Gakugei-Daigaku; the limited express passes it",
             "Expresståget stannar i Gakugei-Daigaku; snabbexpressen kör förbi", 2),
            ("特急・急行 停車駅にご注意ください", "Limited express, express: mind which stations they stop at",
             "Snabbexpress, express: se efter var de stannar", 2),
            ("5・6番線 副都心線 池袋・和光市方面", "Tracks 5 and 6, Fukutoshin Line towards Ikebukuro and Wakoshi",
             "Spår 5 och 6, Fukutoshinlinjen mot Ikebukuro och Wakoshi"),
            route_map("toyoko", "shibuya", 6),
        ],
    })


def ueno_delay():
    """遅延: the loop line runs late; the Keihin-Tohoku beside it is on time."""
    return Station({
        "meta": meta("019-ueno-delay", T("上野", "Running Late", "Försenat"), "tokyo", "ueno",
                     difficulty=4, party=3, fareYen=170, parSec=240, timeLimitSec=240, melody="b", crowd=2, clutter=1,
                     noise=1, briefing=BRIEF["019-ueno-delay"], rewards={"skillPoints": 2}),
        "net": NET, "here": "ueno", "b1": True,
        "islands": [
            ({"track": 1, "line": "keihin-tohoku", "to": "omiya", "schedule": (30, 80, 24)},
             {"track": 2, "line": "yamanote", "to": "ikebukuro", "dir": ("内回り", "inner loop", "inre slingan"), "schedule": (60, 80, 24)}),
            ({"track": 4, "line": "keihin-tohoku", "to": "ofuna", "schedule": (55, 90, 26)},
             {"track": 3, "line": "yamanote", "to": "shinagawa", "dir": ("外回り", "outer loop", "yttre slingan"), "schedule": (205, 230, 24),
              "notice": ("山手線 東京・品川方面 約15分遅れ", "Yamanote Line towards Tokyo and Shinagawa: about 15 minutes late",
                         "Yamanotelinjen mot Tokyo och Shinagawa: ungefär 15 minuter försenad")}),
        ],
        "platform_len": 36, "west_width": 16,
        "west_exits": ["中央口", "公園口", ("不忍口", "Shinobazu exit", "Shinobazu-utgången")],
        "east_exits": [("入谷口", "Iriya exit", "Iriya-utgången"), ("浅草口", "Asakusa exit", "Asakusa-utgången")],
        "west_gates": ["中央改札", ("公園改札", "Park gates", "Parkspärrarna")],
        "east_gates": [("入谷改札", "Iriya gates", "Iriyaspärrarna")],
        "start": "b1", "start_side": "east", "passage_stairs": ("west",),
        "fixed_signs": [
            ("山手線は遅延しています 京浜東北線をご利用ください", "The Yamanote Line is delayed: please take the Keihin-Tohoku Line",
             "Yamanotelinjen är försenad: ta Keihin-Tohokulinjen", 3),
            ("遅延 山手線 約15分 京浜東北線 平常どおり", "Delays: Yamanote Line about 15 minutes, Keihin-Tohoku Line on time",
             "Förseningar: Yamanotelinjen ungefär 15 minuter, Keihin-Tohokulinjen i tid", 2),
            ("4番線 京浜東北線 東京・品川・横浜方面", "Track 4, Keihin-Tohoku Line: towards Tokyo, Shinagawa and Yokohama",
             "Spår 4, Keihin-Tohokulinjen: mot Tokyo, Shinagawa och Yokohama", 2),
            ("東京メトロ 銀座線 日比谷線 乗り換え", "Transfer: Tokyo Metro Ginza and Hibiya Lines", "Byte: Tokyo Metros Ginza- och Hibiyalinjer"),
            route_map("keihin-tohoku", "ueno"),
        ],
    })


def tokyo_shinkansen():
    """The shinkansen types: only the こだま and some ひかり stop at Odawara."""
    return Station({
        "meta": meta("021-tokyo-shinkansen", T("東京", "Nozomi, Hikari, Kodama", "Nozomi, Hikari, Kodama"), "odawara",
                     "tokyo", next="021b-odawara", difficulty=4, party=3, fareYen=3280, parSec=240, ticketRequired=True, melody="d",
                     crowd=2, clutter=2, noise=1, briefing=BRIEF["021-tokyo-shinkansen"], rewards={"skillPoints": 2}),
        "net": NET, "here": "tokyo", "b1": True,
        "islands": [
            ({"track": 14, "line": "tokaido-shinkansen", "to": "shin-osaka", "kind": NOZOMI, "stops": NOZOMI_STOPS,
              "skips": ("小田原", "Odawara"), "schedule": (25, 80, 24)},
             {"track": 15, "line": "tokaido-shinkansen", "to": "nagoya", "kind": KODAMA, "schedule": (95, 160, 26)}),
            ({"track": 16, "line": "tokaido-shinkansen", "to": "shin-osaka", "kind": HIKARI,
              "stops": ["tokyo", "shinagawa", "shin-yokohama", "shizuoka", "hamamatsu", "nagoya", "kyoto", "shin-osaka"],
              "skips": ("小田原", "Odawara"),
              "schedule": (45, 80, 24)},
             {"track": 17, "line": "tokaido-shinkansen", "to": "shin-osaka", "kind": HIKARI, "stops": HIKARI_STOPS,
              "schedule": (70, 120, 26)}),
            ({"track": 18, "line": "tokaido-shinkansen", "to": "shin-osaka", "kind": NOZOMI, "stops": NOZOMI_STOPS,
              "skips": ("小田原", "Odawara"), "schedule": (60, 80, 24)},
             {"track": 19, "line": "tokaido-shinkansen", "to": "shin-osaka", "kind": NOZOMI, "stops": NOZOMI_STOPS,
              "skips": ("小田原", "Odawara"), "schedule": (10, 80, 24)}),
        ],
        "platform_len": 38, "west_width": 16, "min_height": 18,
        "west_exits": [("八重洲中央口", "Yaesu central exit", "Yaesu centrala utgången"),
                       ("八重洲南口", "Yaesu south exit", "Yaesu södra utgången")],
        "east_exits": [("丸の内中央口", "Marunouchi central exit", "Marunouchi centrala utgången"),
                       ("丸の内北口", "Marunouchi north exit", "Marunouchi norra utgången")],
        "west_gates": [("東海道新幹線 中央乗り換え口", "Tokaido Shinkansen central transfer gates", "Tokaido Shinkansens centrala bytesspärrar"),
                       ("新幹線 南乗り換え口", "Shinkansen south transfer gates", "Shinkansens södra bytesspärrar")],
        "east_gates": [("新幹線 北乗り換え口", "Shinkansen north transfer gates", "Shinkansens norra bytesspärrar")],
        "start": "b1", "start_side": "east", "passage_stairs": ("west",),
        "fixed_signs": [
            ("小田原に止まるのはこだまと一部のひかりです", "Only the Kodama and some Hikari stop at Odawara",
             "Bara Kodama och vissa Hikari stannar i Odawara", 3),
            ("のぞみ 小田原は通過", "Nozomi: passes Odawara without stopping", "Nozomi: stannar inte i Odawara", 2),
            ("停車駅 こだま 品川・新横浜・小田原・熱海・三島", "Kodama stops: Shinagawa, Shin-Yokohama, Odawara, Atami, Mishima",
             "Kodama stannar i Shinagawa, Shin-Yokohama, Odawara, Atami, Mishima", 2),
            ("停車駅 ひかり 品川・新横浜・小田原・静岡・浜松", "Hikari stops: Shinagawa, Shin-Yokohama, Odawara, Shizuoka, Hamamatsu",
             "Hikari stannar i Shinagawa, Shin-Yokohama, Odawara, Shizuoka, Hamamatsu", 2),
            ("新幹線 自由席 1・2・3号車 指定席 4〜7・11〜16号車 グリーン車 8〜10号車",
             "Shinkansen: unreserved cars 1 to 3, reserved cars 4 to 7 and 11 to 16, Green cars 8 to 10",
             "Shinkansen: oreserverade platser i vagn 1–3, reserverade i vagn 4–7 och 11–16, första klass i vagn 8–10", 2),
            ("新幹線には乗車券と特急券が必要です", "The shinkansen needs a basic ticket and an express ticket",
             "Shinkansen kräver både färdbiljett och expressbiljett", 2),
            ("自由席特急券 券売機でお求めください", "Unreserved express tickets: buy them at the ticket machines",
             "Expressbiljetter utan platsbokning: köp dem i biljettautomaterna", 2),
            route_map("tokaido-shinkansen", "tokyo", 5),
        ],
    })


HAKONE_LINE = {"ja": "箱根登山線", "romaji": "Hakone Tozan-sen", "en": "Hakone Tozan Line", "sv": "Hakone Tozan-linjen"}
ODAKYU_LINE = {"ja": "小田急線", "romaji": "Odakyu-sen", "en": "Odakyu Line", "sv": "Odakyulinjen"}


def odawara():
    """Odawara: from the shinkansen to the mountain railway up to Hakone."""
    yumoto = place("箱根湯本", "Hakone-Yumoto")
    return Station({
        "meta": meta("021b-odawara", T("小田原", "To the Hot Springs", "Till de varma källorna"), None, None, kind="leg",
                     destination=yumoto, difficulty=4, fareYen=360, parSec=200, crowd=1, clutter=1),
        "net": None, "here_ja": "小田原",
        "islands": [
            ({"track": 7, "line_text": ODAKYU_LINE, "dest_text": place("新宿", "Shinjuku"), "kind": KYUKO, "schedule": (15, 80, 24)},
             {"track": 8, "line_text": ODAKYU_LINE, "dest_text": place("新松田", "Shin-Matsuda"), "kind": KAKUTEI, "schedule": (45, 80, 24)}),
            ({"track": 10, "line_text": HAKONE_LINE, "dest_text": place("箱根湯本", "Hakone-Yumoto"), "kind": FUTSU, "correct": True,
              "schedule": (40, 90, 26)},
             {"track": 11, "line_text": HAKONE_LINE, "dest_text": place("入生田", "Iriuda"), "kind": FUTSU, "short": True,
              "schedule": (70, 90, 26)}),
        ],
        "platform_len": 30, "west_width": 14,
        "west_exits": ["東口", ("錦通り口", "Nishiki-dori exit", "Nishiki-dori-utgången")], "east_exits": ["西口"],
        "west_gates": [("小田急線・箱根登山線 改札", "Odakyu and Hakone Tozan Line gates", "Odakyu- och Hakone Tozan-linjernas spärrar")],
        "east_gates": [],
        "start": "west",
        "fixed_signs": [
            ("お出口は右側です", "The doors open on the right", "Dörrarna öppnas på höger sida"),
            ("新幹線 乗り換え口 ← JR線 小田急線 箱根登山線 →", "← Shinkansen transfer gates; JR, Odakyu, Hakone Tozan Lines →",
             "← Shinkansens bytesspärrar; JR, Odakyu, Hakone Tozan-linjerna →", 2),
            ("箱根登山線 箱根湯本方面 10・11番線", "Hakone Tozan Line towards Hakone-Yumoto: tracks 10 and 11",
             "Hakone Tozan-linjen mot Hakone-Yumoto: spår 10 och 11", 2),
            ("箱根湯本 温泉 観光案内所", "Hakone-Yumoto: hot springs, tourist information", "Hakone-Yumoto: varma källor, turistinformation", 2),
        ],
    })


def yotsuya():
    """各駅停車 and 快速: only the local stops at Ichigaya."""
    return Station({
        "meta": meta("s12-yotsuya", T("四ツ谷", "The Local Stops Here", "Lokaltåget stannar här"), "ichigaya", "yotsuya",
                     kind="side", parent="015-shibuya-tokyu", difficulty=3, party=2, fareYen=150, parSec=240, melody="b",
                     crowd=2, clutter=1, briefing=BRIEF["s12-yotsuya"], rewards={"skillPoints": 1}),
        "net": NET, "here": "yotsuya", "b1": True, "floor_names": ["B1", "1F", "2F"],
        "islands": [
            ({"track": 1, "line": "chuo-rapid", "to": "takao", "kind": KAISOKU, "dir": DOWN, "schedule": (15, 80, 24)},
             {"track": 2, "line": "chuo-rapid", "to": "tokyo", "kind": KAISOKU, "dir": UP, "schedule": (45, 80, 24),
              "notice": ("快速は市ケ谷には止まりません", "The rapid does not stop at Ichigaya", "Snabbtåget stannar inte i Ichigaya")}),
            ({"track": 3, "line": "chuo-sobu-local", "to": "mitaka", "kind": KAKUTEI, "dir": DOWN, "schedule": (30, 80, 24)},
             {"track": 4, "line": "chuo-sobu-local", "to": "chiba", "kind": KAKUTEI, "dir": UP, "schedule": (65, 80, 24)}),
        ],
        "platform_len": 32, "west_width": 14,
        "west_exits": [("麹町口", "Kojimachi exit", "Kojimachi-utgången"), ("赤坂口", "Akasaka exit", "Akasaka-utgången")],
        "east_exits": [("四ツ谷口", "Yotsuya exit", "Yotsuya-utgången")],
        "west_gates": [("麹町口改札", "Kojimachi gates", "Kojimachi-spärrarna")], "east_gates": [("赤坂口改札", "Akasaka gates", "Akasaka-spärrarna")],
        "start": "b1", "start_side": "west", "passage_stairs": ("east",),
        "fixed_signs": [
            ("市ケ谷・飯田橋・水道橋方面は各駅停車", "For Ichigaya, Iidabashi and Suidobashi take the local", "Till Ichigaya, Iidabashi och Suidobashi: ta lokaltåget", 3),
            ("中央線快速 1・2番線 中央・総武線各駅停車 3・4番線", "Chuo Line Rapid tracks 1 and 2, Chuo-Sobu local tracks 3 and 4",
             "Chuolinjens snabbtåg spår 1 och 2, Chuo-Sobu-lokaltåg spår 3 och 4", 2),
            ("地下鉄 丸ノ内線 南北線 乗り換え", "Transfer: subway Marunouchi and Namboku Lines", "Byte: tunnelbanans Marunouchi- och Nambokulinjer"),
            route_map("chuo-sobu-local", "yotsuya"),
        ],
    })


# The Keihin-Tohoku rapid (daytime) calls at every station north of Tabata and
# then only at Ueno, Akihabara, Kanda and Tokyo.
JK_RAPID_NORTH = NET.lines["keihin-tohoku"]["stations"][:NET.lines["keihin-tohoku"]["stations"].index("tabata") + 1] + [
    "ueno", "akihabara"]


def shinagawa():
    """Two lines on one pair of rails: the loop line and the Keihin-Tohoku both run to Yurakucho."""
    return Station({
        "meta": meta("s13-shinagawa", T("品川", "Side by Side", "Sida vid sida"), "yurakucho", "shinagawa",
                     kind="side", parent="007-shinagawa", difficulty=3, party=2, fareYen=170, parSec=240, melody="a",
                     crowd=3, clutter=1, briefing=BRIEF["s13-shinagawa"], rewards={"skillPoints": 1}),
        "net": NET, "here": "shinagawa", "b1": True,
        "islands": [
            ({"track": 1, "line": "yamanote", "to": "ueno", "dir": ("内回り", "inner loop", "inre slingan"), "schedule": (50, 90, 26)}, None),
            ({"track": 3, "line": "yamanote", "to": "shibuya", "dir": ("外回り", "outer loop", "yttre slingan"), "schedule": (20, 90, 26)},
             {"track": 4, "line": "keihin-tohoku", "to": "omiya", "schedule": (35, 90, 26)}),
            ({"track": 5, "line": "keihin-tohoku", "to": "ofuna", "schedule": (65, 90, 26)}, None),
        ],
        "platform_len": 36, "west_width": 16,
        "west_exits": [("高輪口", "Takanawa exit", "Takanawa-utgången")], "east_exits": [("港南口", "Konan exit", "Konan-utgången")],
        "west_gates": ["中央改札", ("北改札", "North gates", "Norra spärrarna")], "east_gates": [("新幹線乗り換え口", "Shinkansen transfer gates", "Bytesspärrar till Shinkansen")],
        "start": "b1", "start_side": "east", "passage_stairs": ("west",),
        "fixed_signs": [
            ("山手線 京浜東北線 田町・浜松町・東京方面", "Yamanote and Keihin-Tohoku Lines towards Tamachi, Hamamatsucho and Tokyo",
             "Yamanote- och Keihin-Tohokulinjerna mot Tamachi, Hamamatsucho och Tokyo", 3),
            ("京浜東北線 5番線 川崎・横浜・大船方面", "Keihin-Tohoku Line track 5 towards Kawasaki, Yokohama and Ofuna",
             "Keihin-Tohokulinjen spår 5 mot Kawasaki, Yokohama och Ofuna", 2),
            ("京急線 乗り換え 羽田空港方面", "Transfer to the Keikyu Line towards Haneda Airport", "Byte till Keikyulinjen mot Haneda flygplats", 2),
            route_map("keihin-tohoku", "shinagawa"),
        ],
    })


def akihabara():
    """The Keihin-Tohoku rapid passes Okachimachi; the loop line stops there."""
    return Station({
        "meta": meta("s14-akihabara", T("秋葉原", "The Rapid Runs Past", "Snabbtåget susar förbi"), "okachimachi", "akihabara",
                     kind="side", parent="016-kichijoji", difficulty=3, party=2, fareYen=150, parSec=240, melody="c",
                     crowd=2, clutter=3, noise=1, briefing=BRIEF["s14-akihabara"], rewards={"skillPoints": 1}),
        "net": NET, "here": "akihabara", "b1": True, "floor_names": ["1F", "2F", "3F"],
        "islands": [
            ({"track": 1, "line": "keihin-tohoku", "to": "omiya", "kind": KAISOKU, "stops": JK_RAPID_NORTH,
              "skips": ("御徒町", "Okachimachi"), "schedule": (25, 90, 26)},
             {"track": 2, "line": "yamanote", "to": "ikebukuro", "dir": ("内回り", "inner loop", "inre slingan"), "schedule": (60, 90, 26)}),
            ({"track": 5, "line": "chuo-sobu-local", "to": "mitaka", "kind": KAKUTEI, "schedule": (40, 90, 26)},
             {"track": 6, "line": "chuo-sobu-local", "to": "chiba", "kind": KAKUTEI, "schedule": (75, 90, 26)}),
        ],
        "platform_len": 34, "west_width": 16,
        "west_exits": [("電気街口", "Electric Town exit", "Electric Town-utgången"), "中央口"], "east_exits": [("昭和通り口", "Showa-dori exit", "Showa-dori-utgången")],
        "west_gates": [("電気街改札", "Electric Town gates", "Electric Town-spärrarna")], "east_gates": [("昭和通り改札", "Showa-dori gates", "Showa-dori-spärrarna")],
        "start": "b1", "start_side": "west", "passage_stairs": ("east",),
        "fixed_signs": [
            ("京浜東北線 快速 御徒町には止まりません", "Keihin-Tohoku Line rapid: does not stop at Okachimachi",
             "Keihin-Tohokulinjens snabbtåg stannar inte i Okachimachi", 3),
            ("快速運転 10時から16時まで", "Rapid service from 10:00 to 16:00", "Snabbtåg från 10 till 16", 2),
            ("総武線各駅停車 5・6番線 3階", "Chuo-Sobu local, tracks 5 and 6: third floor", "Chuo-Sobu-lokaltåg, spår 5 och 6: tredje våningen", 2),
            ("地下鉄 日比谷線 乗り換え", "Transfer: subway Hibiya Line", "Byte: tunnelbanans Hibiyalinje"),
            route_map("yamanote", "akihabara"),
        ],
    })


def kawasaki():
    """Kawasaki: south on the Keihin-Tohoku from track 3; track 4 runs north."""
    return Station({
        "meta": meta("s15-kawasaki", T("川崎", "South to the Harbour", "Söderut mot hamnen"), "kannai", "kawasaki",
                     kind="side", parent="019-ueno-delay", difficulty=4, party=3, fareYen=230, parSec=240, melody="d",
                     crowd=2, clutter=2, noise=1, rewards={"skillPoints": 1}),
        "net": NET, "here": "kawasaki", "b1": True,
        "islands": [
            ({"track": 3, "line": "keihin-tohoku", "to": "ofuna", "schedule": (75, 100, 28)},
             {"track": 4, "line": "keihin-tohoku", "to": "omiya", "schedule": (60, 90, 26)}),
        ],
        "platform_len": 34, "west_width": 16,
        "west_exits": ["東口", "北口"], "east_exits": ["西口"],
        "west_gates": ["中央改札", ("北改札", "North gates", "Norra spärrarna")], "east_gates": [("西口改札", "West gates", "Västra spärrarna")],
        "start": "b1", "start_side": "east", "passage_stairs": ("west",),
        "fixed_signs": [
            ("3番線 京浜東北線 横浜・関内・大船方面 4番線 東京・大宮方面", "Keihin-Tohoku Line: track 3 towards Yokohama, Kannai and Ofuna; track 4 towards Tokyo and Omiya",
             "Keihin-Tohokulinjen: spår 3 mot Yokohama, Kannai och Ofuna; spår 4 mot Tokyo och Omiya", 3),
            ("南武線 5・6番線 登戸・立川方面", "Nambu Line, tracks 5 and 6: towards Noborito and Tachikawa",
             "Nambulinjen, spår 5 och 6: mot Noborito och Tachikawa"),
            ("京浜東北線 横浜・桜木町・関内・大船方面", "Keihin-Tohoku Line towards Yokohama, Sakuragicho, Kannai and Ofuna",
             "Keihin-Tohokulinjen mot Yokohama, Sakuragicho, Kannai och Ofuna", 2),
            ("京急線 乗り換え 京急川崎駅", "Transfer to the Keikyu Line: Keikyu Kawasaki station", "Byte till Keikyulinjen: Keikyu Kawasaki station"),
            route_map("keihin-tohoku", "kawasaki"),
        ],
    })


def build_all():
    out = []
    for i, f in enumerate((kichijoji, shimbashi, tokyo_furikae, kanda_ginza, kyoto, osaka, shinjuku, shibuya_ginza, yokohama,
                           ikebukuro, hamamatsucho, shibuya_tokyu, ueno_delay, tokyo_shinkansen, odawara, yotsuya,
                           shinagawa, akihabara, kawasaki)):
        st = f()
        # Each concourse its own look: the furniture and the gates' places go
        # round at different strides, so no pair repeats within fifteen stations.
        st.hall = st.spec.get("hall", Station.HALLS[i % len(Station.HALLS)])
        st.gates_at = st.spec.get("gates_at", Station.GATE_PLACES[i % len(Station.GATE_PLACES)])
        st.build()
        out.append(st)
    return out


# --- Notices across the campaign ------------------------------------------------

# Notices for the traveller's words the common library lacks; like NOTICES,
# true of any large JR station in Tokyo.
TRAVEL_NOTICES = [
    ("券売機 片道・往復", "Ticket machines: one way, return", "Biljettautomater: enkel resa, tur och retur"),
    ("車内では携帯電話はマナーモードに", "On board, phones on silent mode, please", "Ombord: mobilen på ljudlöst, tack"),
    ("整列乗車にご協力ください", "Please queue in line to board", "Ställ er i kö när ni stiger på"),
    ("運行情報 JR線 平常どおり", "Service information: JR lines running normally", "Trafikinformation: JR-linjerna går som vanligt"),
    ("弱冷房車はこちら", "Car with milder air conditioning this way",
     "Vagnen med svagare luftkonditionering åt det här hållet"),
    ("入口 ICカード専用", "Entrance: IC cards only", "Ingång: endast IC-kort"),
    ("運行情報 一部の列車に遅れ・運休", "Service information: some trains late or cancelled",
     "Trafikinformation: vissa tåg försenade eller inställda"),
    ("トイレ 男性 女性", "Toilets: men, women", "Toaletter: herrar, damer"),
    ("グリーン車 乗車位置", "Green car (first class): boarding spot", "Gröna vagnen (första klass): påstigningsplats"),
    ("座席 窓側・通路側 空席・満席", "Seats: window or aisle; free or full", "Platser: fönster eller gång; lediga eller fullbokade"),
    ("この電車は当駅止まりです", "This train terminates here", "Det här tåget slutar här"),
    ("券売機 現金・ICカード 領収書", "Ticket machines: cash, IC cards, receipts", "Biljettautomater: kontanter, IC-kort, kvitton"),
    ("ICカード運賃・きっぷ運賃", "Fares by IC card and by ticket", "Priser med IC-kort och med biljett"),
    ("この通路は左側通行です", "Keep left in this passage", "Håll till vänster i den här gången"),
    ("次の電車 発車時刻", "Next train: departure time", "Nästa tåg: avgångstid"),
    ("改札まで約3分", "About 3 minutes to the ticket gates", "Cirka 3 minuter till spärrarna"),
    ("普通 各駅に停車します", "Local trains stop at every station", "Lokaltåg stannar vid alla stationer"),
    ("改札を出ると戻れません", "Once out of the gates you cannot come back in",
     "När du har gått ut genom spärrarna kan du inte komma tillbaka"),
    ("地下鉄へお乗り換えのお客様はこちら", "Passengers changing to the subway, this way",
     "Resenärer som byter till tunnelbanan, den här vägen"),
    ("きっぷは券売機でお求めください", "Please buy tickets at the ticket machines", "Köp biljett i biljettautomaterna"),
    ("ICカードで乗車できます", "You can ride with an IC card", "Du kan åka med IC-kort"),
    ("指定席券売機 新幹線・特急券", "Reserved-seat ticket machines: Shinkansen and express tickets",
     "Automater för platsbiljetter: shinkansen och expressbiljetter"),
    ("当駅 発車時刻表", "This station: departure timetable", "Den här stationen: avgångstider"),
]

# Where the traveller's notices are untrue: no card-only entrance or IC ride
# behind the shinkansen gates, no subway at Kichijoji, Kawasaki, Shinagawa or
# Odawara.
SHINKANSEN_LEVELS = {"s07-kyoto", "021-tokyo-shinkansen"}
NOT_AT.update({
    "入口 ICカード専用": SHINKANSEN_LEVELS,
    "ICカードで乗車できます": SHINKANSEN_LEVELS,
    "地下鉄へお乗り換えのお客様はこちら": {"016-kichijoji", "s15-kawasaki", "s13-shinagawa", "021b-odawara"},
})
# A notice renamed in a library must be renamed in NOT_AT too.
assert all(any(n[0] == k for n in NOTICES + TRAVEL_NOTICES) for k in NOT_AT), "NOT_AT names a notice no library has"

# An accident that delays the Keihin-Tohoku Line, as the stations along it announce it.
ACCIDENT = ("京浜東北線 人身事故のため遅延 振替輸送", "Keihin-Tohoku Line: delays after an accident; alternative transport",
            "Keihin-Tohokulinjen: förseningar efter en olycka; ersättningstrafik")
AIRPORT = ("羽田空港 第1ターミナル 第2ターミナル 第3ターミナル 国内線・国際線",
           "Haneda Airport: Terminals 1, 2 and 3, domestic and international flights",
           "Haneda flygplats: terminal 1, 2 och 3, inrikes och utrikes")
STORES = ("百貨店 飲食店 レストラン", "Department store, places to eat, restaurants", "Varuhus, matställen, restauranger")

ALL_RESERVED = ("特急は全車指定席です", "Limited expresses: all seats reserved", "Snabbexpresser: alla platser är reserverade")
CHUO_SPECIAL = ("中央線快速 中央特快 高尾方面", "Chuo Line Rapid and Chuo Special Rapid towards Takao",
                "Chuolinjens snabbtåg och Chuo-specialsnabbtåg mot Takao")
SHINKANSEN_WAYS = ("東海道新幹線 上り 東京方面 下り 新大阪方面", "Tokaido Shinkansen, up: towards Tokyo; down: towards Shin-Osaka",
                   "Tokaido-shinkansen, uppåt: mot Tokyo; nedåt: mot Shin-Osaka")
SHINKANSEN_GATES = ("新幹線 乗り継ぎ改札", "Transfer gates to the Shinkansen", "Övergångsspärrar till shinkansen")

# Notices particular to one station, by the level that shows it: (ja, en, sv).
LOCAL_NOTICES = {
    "018-tokyo-furikae": [
        ("八重洲口 高速バス バスターミナル", "Yaesu exit: highway buses, bus terminal", "Yaesu-utgången: långfärdsbussar, bussterminal"),
        STORES,
        ("中央線快速は東京が終点です", "Chuo Line Rapid trains end at Tokyo", "Chuolinjens snabbtåg slutar i Tokyo"),
        ALL_RESERVED,
        CHUO_SPECIAL,
        ("東海道新幹線 下り 新横浜・名古屋・新大阪方面", "Tokaido Shinkansen, down: towards Shin-Yokohama, Nagoya and Shin-Osaka",
         "Tokaido-shinkansen, nedåt: mot Shin-Yokohama, Nagoya och Shin-Osaka"),
        SHINKANSEN_GATES,
    ],
    "s10-shinjuku": [
        ("バスタ新宿 高速バス バスターミナル", "Busta Shinjuku: highway buses, bus terminal",
         "Busta Shinjuku: långfärdsbussar, bussterminal"),
        STORES,
        ("中央線 上り 東京方面 下り 三鷹方面", "Chuo Line, up: towards Tokyo; down: towards Mitaka",
         "Chuolinjen, uppåt: mot Tokyo; nedåt: mot Mitaka"),
        CHUO_SPECIAL,
        ("小田急線 快速急行 急行 各駅停車", "Odakyu Line: rapid express, express, local trains",
         "Odakyulinjen: snabbexpress, expresståg, lokaltåg"),
        ALL_RESERVED,
    ],
    "s12-yotsuya": [
        ("中央線 上り 東京方面 下り 新宿・三鷹方面", "Chuo Line, up: towards Tokyo; down: towards Shinjuku and Mitaka",
         "Chuolinjen, uppåt: mot Tokyo; nedåt: mot Shinjuku och Mitaka"),
        CHUO_SPECIAL,
    ],
    "s13-shinagawa": [
        AIRPORT,
        SHINKANSEN_WAYS,
        ALL_RESERVED,
        SHINKANSEN_GATES,
    ],
    "s07-kyoto": [
        SHINKANSEN_WAYS,
        SHINKANSEN_GATES,
    ],
    "021b-odawara": [
        SHINKANSEN_WAYS,
        ("小田急線 終点 小田原", "Odakyu Line: Odawara is the last stop", "Odakyulinjen: Odawara är slutstationen"),
        ("小田急線 急行 新宿方面", "Odakyu Line: express trains towards Shinjuku", "Odakyulinjen: expresståg mot Shinjuku"),
    ],
    "s09-yokohama": [
        STORES,
        ("東急東横線 特急 急行 渋谷方面", "Tokyu Toyoko Line: limited express and express towards Shibuya",
         "Tokyu Toyoko-linjen: snabbexpress och expresståg mot Shibuya"),
        # The Tokyu 特急 needs no seat ticket; JR's limited expresses here do.
        ("JR線の特急は全車指定席です", "JR limited expresses: all seats reserved", "JR:s snabbexpresser: alla platser är reserverade"),
    ],
    "s11-ikebukuro": [
        STORES,
        ALL_RESERVED,
    ],
    "s10b-shibuya-ginza": [
        STORES,
        ("銀座線 終点 渋谷", "Ginza Line: Shibuya is the last stop", "Ginzalinjen: Shibuya är slutstationen"),
    ],
    "s08-hamamatsucho": [AIRPORT],
    "s14-akihabara": [ACCIDENT],
    "s15-kawasaki": [ACCIDENT],
}
LOCAL_NOTICES["021-tokyo-shinkansen"] = LOCAL_NOTICES["018-tokyo-furikae"]

NEW_WORDS_MAX = 20  # new words one level may bring
SPREAD_JOURNEYS = 3  # journeys every word should come back in
KEY_WORDS = ("入口", "乗り換え", "終点", "特急", "急行", "各駅停車", "上り", "下り")
KEY_JOURNEYS = 4


def is_name(e):
    """Stations, lines, places and whatever else the signs write with a capital
    (exits, streets): learnt with the place, not as words of the language."""
    return e.get("kind") in ("station", "place", "line") or e.get("romaji", "")[:1].isupper()


class Campaign:
    """The levels in the order the campaign plays them, the journey of each
    and the words each shows, kept up to date while notices go up."""

    def __init__(self, stations, others, d):
        self.d = d
        self.st = {st.L.meta["id"]: st for st in stations}
        metas = {l["id"]: l for l in others}
        metas.update({id: st.L.meta for id, st in self.st.items()})
        orders = campaign_orders(list(metas.values()))
        heads = sorted((m for m in metas.values() if m.get("kind", "main") != "leg"),
                       key=lambda m: (orders[m["id"]], m.get("kind", "main") == "side", m["id"]))
        self.order, self.journey = [], {}
        for j, h in enumerate(heads):
            m = h
            while True:
                self.order.append(m["id"])
                self.journey[m["id"]] = j
                if not m.get("next"):
                    break
                m = metas[m["next"]]
        self.journeys = len(heads)
        self.words = {}
        self.texts = {}
        for id in self.order:
            if id in self.st:
                L = self.st[id].L
                texts = [s["text"]["ja"] for s in L.signs] + [cc.board_text(t) for t in L.trains]
            else:
                l = metas[id]
                texts = [s["text"].get("ja", "") for s in l.get("signs", [])] + [cc.board_text(t) for t in l["trains"]]
            self.texts[id] = set(texts)
            self.words[id] = set().union(*(self.learnt(t) for t in texts))

    def learnt(self, text):
        """The words of a text a player learns: names left out."""
        return {w for k, w in self.d.tokenize(text) if k == "word" and not is_name(self.d.entries[w])}

    def new_words(self):
        seen, out = set(), {}
        for id in self.order:
            out[id] = len(self.words[id] - seen)
            seen |= self.words[id]
        return out

    def seen_before(self, id):
        seen = set()
        for x in self.order:
            if x == id:
                return seen
            seen |= self.words[x]
        return seen

    def journeys_of(self, word):
        return {self.journey[id] for id in self.order if word in self.words[id]}

    def can_place(self, id, n):
        st = self.st.get(id)
        if st is None or not st.free_spots or n[0] in self.texts[id] or not st.allows(n[0]):
            return False
        return len((self.words[id] | self.learnt(n[0])) - self.seen_before(id)) <= NEW_WORDS_MAX

    def place(self, id, n):
        if not self.st[id].place(T(*n)):
            return False
        self.texts[id].add(n[0])
        self.words[id] |= self.learnt(n[0])
        return True

    def spread(self, n, want):
        """Puts the notice up in `want` journeys: first where the campaign
        meets it earliest without bringing too many new words at once, then
        each time after a gap that grows, as in a review schedule."""
        while True:
            held = sorted({self.journey[id] for id in self.order if n[0] in self.texts[id]})
            if len(held) >= want:
                return
            target = held[-1] + 2 + 2 * len(held) if held else 0
            ids = [id for id in self.order if self.journey[id] not in held and self.can_place(id, n)]
            if not ids:
                print(f"notice in {len(held)} journeys only: {n[0]}", file=sys.stderr)
                return
            self.place(min(ids, key=lambda id: (abs(self.journey[id] - target), self.journey[id])), n)


def spread_notices(stations, others, d):
    """Every word a player reads should come back in three journeys or more
    (the key words in four), spread over the campaign, with no level bringing
    more than NEW_WORDS_MAX new words: the station's own notices go up first,
    then each common notice, where its words are met next best."""
    c = Campaign(stations, others, d)
    for id, st in c.st.items():
        for n in LOCAL_NOTICES.get(id, []):
            c.place(id, n)
    for n in NOTICES + TRAVEL_NOTICES:
        key = any(w in KEY_WORDS for w in c.learnt(n[0]))
        c.spread(n, KEY_JOURNEYS if key else SPREAD_JOURNEYS)
    return c


def campaign_orders(levels):
    by_id = {l["id"]: l for l in levels}
    order = {id: i for i, id in enumerate(MAIN_ORDER)}
    for l in levels:
        kind = l.get("kind", "main")
        if kind == "main" and l["id"] not in order:
            raise SystemExit(f"{l['id']}: main level missing from MAIN_ORDER")
        if kind == "side":
            order[l["id"]] = order[l["parent"]]
    for l in levels:
        if l["id"] in order:
            n = l
            while n.get("next"):
                n = by_id[n["next"]]
                order[n["id"]] = order[l["id"]]
    return order


def main():
    check = "--check" in sys.argv
    stations = build_all()
    d = cc.check_dictionary(os.path.join(ROOT, "resources", "text", "jp-dictionary.json"))
    ids = {st.L.meta["id"] for st in stations}
    levels = []
    for n in sorted(os.listdir(LEVELS)):
        if n.endswith(".json") and n[:-5] not in ids:
            with open(os.path.join(LEVELS, n), encoding="utf-8") as f:
                levels.append(json.load(f))
    campaign = spread_notices(stations, levels, d)
    generated = {st.L.meta["id"]: st.L.data() for st in stations}
    levels += generated.values()
    for l in generated.values():
        for s in l["signs"]:
            u = d.unknown(s["text"]["ja"])
            if u:
                print(f"{l['id']} sign ({s['x']},{s['y']},{s['z']}) {s['text']['ja']!r}: unknown {u}", file=sys.stderr)
    orders = campaign_orders(levels)
    for l in generated.values():
        l["order"] = orders[l["id"]]
    words = set().union(*campaign.words.values())
    few = sorted(w for w in words if len(campaign.journeys_of(w)) < SPREAD_JOURNEYS)
    print(f"{len(levels)} stages, {len(words)} words, at most {max(campaign.new_words().values())} new in a level; "
          f"in fewer than {SPREAD_JOURNEYS} journeys: {' '.join(few)}")
    if not check:
        for n in sorted(os.listdir(LEVELS)):
            id = n[:-5]
            if n.endswith(".json") and id not in generated:
                path = os.path.join(LEVELS, n)
                with open(path, encoding="utf-8") as f:
                    text = f.read()
                fixed = re.sub(r'"order": \d+', f'"order": {orders[id]}', text, count=1)
                if fixed != text:
                    with open(path, "w", encoding="utf-8") as f:
                        f.write(fixed)
        for id, l in generated.items():
            with open(os.path.join(LEVELS, id + ".json"), "w", encoding="utf-8") as f:
                f.write(dump(l))


if __name__ == "__main__":
    main()
