"""Building blocks for the generated levels: a grid canvas, the large-station
template and the library of real station notices.

Used by gen_levels.py; see docs/levels.md ("Generated levels").
"""
import collections
import json
import random

# --- Notices real stations carry ------------------------------------------------
# Each entry is (ja, en, sv). Japanese is written as on the sign, without spaces
# inside a phrase; a blank separates items that stand apart on a real sign.
NOTICES = [
    ("黄色い線の内側までお下がりください", "Please stand behind the yellow line", "Ställ er innanför den gula linjen"),
    ("駆け込み乗車はおやめください", "Please do not rush onto the train", "Rusa inte in i tåget"),
    ("ドアが閉まります。ご注意ください", "The doors are closing. Please take care", "Dörrarna stängs. Se upp"),
    ("足元にご注意ください", "Please mind your step", "Se upp var ni sätter fötterna"),
    ("電車とホームの間にご注意ください", "Mind the gap between train and platform", "Se upp för glappet mellan tåg och plattform"),
    ("優先席付近では、混雑時には携帯電話の電源をお切りください", "Near the priority seats, please switch your phone off when it is crowded",
     "Stäng av mobilen vid prioriterade platser när det är trångt"),
    ("女性専用車 平日の朝7時から9時まで", "Women-only car, weekday mornings 7 to 9", "Damvagn, vardagsmorgnar 7 till 9"),
    ("エスカレーターでは走らないでください", "Please do not run on the escalator", "Spring inte i rulltrappan"),
    ("エレベーターはこちら", "Lift this way", "Hiss åt det här hållet"),
    ("多目的トイレ 車いす ベビーカー", "Accessible toilet: wheelchairs, pushchairs", "Tillgänglig toalett: rullstol, barnvagn"),
    ("お手洗い コインロッカー", "Toilets, coin lockers", "Toaletter, förvaringsboxar"),
    ("みどりの窓口 特急券 指定席券", "JR ticket office: express and seat tickets", "JR:s biljettkontor: expressbiljetter och platsbiljetter"),
    ("のりこし精算機 ICカード チャージ", "Fare adjustment machine, IC card top-up", "Efterbetalningsautomat, ladda IC-kortet"),
    ("券売機では両替できません", "The ticket machines do not change money", "Biljettautomaterna växlar inte pengar"),
    ("忘れ物のお問い合わせは駅員へ", "Lost property: ask the station staff", "Hittegods: fråga stationspersonalen"),
    ("構内図 現在地", "Station map: you are here", "Stationskarta: du är här"),
    ("周辺地図 出口案内", "Area map, exit guide", "Karta över området, vägvisning till utgångarna"),
    ("駅構内は終日禁煙です", "No smoking in the station all day", "Rökning förbjuden på stationen hela dagen"),
    ("非常の時はボタンを押してください", "In an emergency, press the button", "Tryck på knappen i nödfall"),
    ("非常口 消火器", "Emergency exit, fire extinguisher", "Nödutgång, brandsläckare"),
    ("エスカレーター 故障中", "Escalator out of order", "Rulltrappan ur funktion"),
    ("トイレ 清掃中 ご協力をお願いします", "Toilets being cleaned, thank you for your patience", "Toaletterna städas, tack för ert tålamod"),
    ("連絡通路 工事中 通行止め", "Link corridor: works, closed", "Förbindelsegången: byggarbete, avstängd"),
    ("立入禁止 係員専用", "No entry, staff only", "Tillträde förbjudet, endast personal"),
    ("精算所 のりこし", "Fare adjustment office", "Efterbetalningskontor"),
    ("切符売場 券売機", "Ticket sales, ticket machines", "Biljettförsäljning, biljettautomater"),
    ("時刻表 平日 土休日", "Timetable: weekdays, weekends & holidays", "Tidtabell: vardagar, helger"),
    ("運賃表 大人 こども", "Fare chart: adults, children", "Taxetabell: vuxna, barn"),
    ("入場券 大人150円 こども70円", "Platform ticket: adults 150 yen, children 70 yen", "Plattformsbiljett: vuxna 150 yen, barn 70 yen"),
    ("払い戻しは窓口へ", "Refunds at the counter", "Återbetalning i luckan"),
    ("交番 駅前広場", "Police box, station square", "Polispost, stationstorget"),
    ("観光案内所 English", "Tourist information, English spoken", "Turistinformation, engelska"),
    ("タクシーのりば バスのりば", "Taxi stand, bus stops", "Taxihållplats, busshållplatser"),
    ("コンビニ 飲み物 おにぎり 弁当", "Mini-mart: drinks, rice balls, lunch boxes", "Närbutik: dryck, risbollar, matlådor"),
    ("駅弁 お土産 売店", "Station bento, souvenirs, kiosk", "Stationsbento, souvenirer, kiosk"),
    ("待合室 自動販売機", "Waiting room, vending machines", "Väntsal, varuautomater"),
    ("スマホ 充電 電源", "Smartphone charging, power sockets", "Laddning av mobiler, eluttag"),
    ("回送電車には乗車できません", "You cannot board a train not in service", "Man kan inte stiga på ett tåg som inte är i trafik"),
    ("臨時列車 時刻表", "Extra trains: timetable", "Extratåg: tidtabell"),
    ("始発 5時 終電 0時", "First train 5:00, last train 0:00", "Första tåget 5.00, sista tåget 0.00"),
    ("混雑時は乗車位置に並んでください", "At busy times, queue at the boarding spot", "När det är trångt, köa vid påstigningsplatsen"),
    ("乗車位置 2列でお待ちください", "Boarding spot: please wait in two queues", "Påstigningsplats: vänta i två köer"),
    ("お客様へのご案内", "Information for passengers", "Information till resenärerna"),
    ("ICカード・スマホ タッチ", "IC card or phone: touch here", "IC-kort eller mobil: blippa här"),
    ("きっぷは投入口へ ICカードはタッチしてください", "Tickets into the slot, IC cards: please touch", "Biljetter i springan, IC-kort: blippa"),
    ("入場専用 出場できません", "Entry only, no exit", "Endast ingång, ingen utgång"),
    ("出場専用", "Exit only", "Endast utgång"),
    ("残高が不足しています チャージしてください", "Balance too low: please top up", "För lite pengar på kortet: ladda det"),
    ("右側通行にご協力ください", "Please keep to the right", "Håll till höger, tack"),
    ("駅員がお手伝いします お呼びください", "Station staff will help: please call", "Stationspersonalen hjälper till: kalla på dem"),
    ("携帯電話はマナーモードに", "Phones on silent mode, please", "Mobilen på ljudlöst, tack"),
    ("荷物 手荷物 コインロッカー", "Luggage, baggage, coin lockers", "Bagage, handbagage, förvaringsboxar"),
    ("地下鉄 東京メトロ 乗り換え", "Transfer to the Tokyo Metro subway", "Byte till tunnelbanan Tokyo Metro"),
    ("地上 地下 エレベーター", "Lift: street level, underground", "Hiss: gatunivå, under jord"),
    ("この先 改札口", "Ticket gates ahead", "Spärrar längre fram"),
    ("ホームの端を歩かないでください", "Do not walk along the platform edge", "Gå inte längs plattformskanten"),
    ("危険 線路に降りないでください", "Danger: do not step down onto the tracks", "Fara: kliv inte ner på spåret"),
    ("発車時刻 先発 次発", "Departure times: first, next", "Avgångstider: första, nästa"),
    ("先頭車両 最後尾", "Front car, rear of the train", "Främsta vagnen, tågets bakre del"),
    ("ベビーカーをご利用のお客様はエレベーターへ", "Passengers with pushchairs, please take the lift", "Resenärer med barnvagn, ta hissen"),
]

# Notices that are untrue in some stations, by the levels that must not carry
# them: no Tokyo Metro at Kichijoji, Kawasaki, Yokohama, Shinagawa or
# Hamamatsucho (nor a transfer sign inside a Metro station), no women-only car
# on the Ginza Line, the shinkansen, the monorail or the mountain railway, no
# card-only notice on the shinkansen levels.
METRO_FREE = {"016-kichijoji", "s15-kawasaki", "s09-yokohama", "s13-shinagawa", "s08-hamamatsucho", "s07-kyoto",
              "s07b-osaka", "021b-odawara", "017-shimbashi", "018b-kanda-ginza", "s10b-shibuya-ginza"}
NOT_AT = {
    "地下鉄 東京メトロ 乗り換え": METRO_FREE,
    # Behind the shinkansen gates a card alone rides nothing.
    "ICカード・スマホ タッチ": {"s07-kyoto", "021-tokyo-shinkansen"},
    "女性専用車 平日の朝7時から9時まで": {"017-shimbashi", "018b-kanda-ginza", "s10b-shibuya-ginza", "021-tokyo-shinkansen",
                                "s07-kyoto", "s08-hamamatsucho", "021b-odawara"},
}

# Swedish and English words for the exits and gates used in several stations.
EXIT_WORDS = {
    "北口": ("North exit", "Norra utgången"), "南口": ("South exit", "Södra utgången"),
    "東口": ("East exit", "Östra utgången"), "西口": ("West exit", "Västra utgången"),
    "中央口": ("Central exit", "Centrala utgången"), "新南口": ("New south exit", "Nya södra utgången"),
    "東南口": ("Southeast exit", "Sydöstra utgången"), "南東口": ("Southeast exit", "Sydöstra utgången"),
    "北東口": ("Northeast exit", "Nordöstra utgången"), "南西口": ("Southwest exit", "Sydvästra utgången"),
    "丸の内": ("Marunouchi side", "Marunouchisidan"), "八重洲口": ("Yaesu exit", "Yaesu-utgången"),
    "ハチ公口": ("Hachiko exit", "Hachiko-utgången"), "公園口": ("Park exit", "Parkutgången"),
    "中央改札": ("Central gates", "Centralspärrarna"),
}


def and_list(names, word="and"):
    if len(names) < 2:
        return "".join(names)
    return ", ".join(names[:-1]) + f" {word} " + names[-1]


def words_of(name):
    """An exit or gate name: a key of EXIT_WORDS or a (ja, en, sv) triple."""
    if isinstance(name, (tuple, list)):
        return tuple(name)
    en, sv = EXIT_WORDS.get(name, (name, name))
    return name, en, sv


def T(ja, en, sv=None):
    return {"ja": ja, "en": en, "sv": sv if sv is not None else en}


class Level:
    """A box of floors of the same size, filled with wall, to carve into."""

    def __init__(self, meta, w, h, floor_names):
        self.meta = dict(meta)
        self.w, self.h = w, h
        self.names = floor_names
        self.g = [[["#"] * w for _ in range(h)] for _ in floor_names]
        self.signs = []
        self.trains = []

    def rect(self, z, x0, y0, x1, y1, ch="."):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.g[z][y][x] = ch

    def put(self, z, x, y, ch):
        self.g[z][y][x] = ch

    def at(self, z, x, y):
        if 0 <= z < len(self.g) and 0 <= y < self.h and 0 <= x < self.w:
            return self.g[z][y][x]
        return "#"

    def stairs(self, z, x, y):
        """Stairs up from floor z to z+1 at (x, y)."""
        self.put(z, x, y, "U")
        self.put(z + 1, x, y, "D")

    def sign(self, z, x, y, text):
        assert self.at(z, x, y) in ".i", (self.meta["id"], z, x, y, self.at(z, x, y))
        for s in self.signs:
            assert (s["x"], s["y"], s["z"]) != (x, y, z), (self.meta["id"], x, y, z)
        self.put(z, x, y, "i")
        self.signs.append({"x": x, "y": y, "z": z, "text": text})

    def free(self, z, x, y):
        """A floor tile a sign may take without sitting next to stairs."""
        if self.at(z, x, y) != ".":
            return False
        for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
            if self.at(z, x + dx, y + dy) in "UD":
                return False
        return True

    def steps_from_start(self):
        """Steps from the start tile to every tile, by the moves the leader
        makes: the four neighbours, and up or down on stairs."""
        start = next((z, x, y) for z, g in enumerate(self.g) for y in range(self.h)
                     for x in range(self.w) if g[y][x] == "S")
        dist = {start: 0}
        todo = collections.deque([start])
        while todo:
            z, x, y = p = todo.popleft()
            nxt = [(z, x + 1, y), (z, x - 1, y), (z, x, y + 1), (z, x, y - 1)]
            if self.at(z, x, y) == "U":
                nxt.append((z + 1, x, y))
            if self.at(z, x, y) == "D":
                nxt.append((z - 1, x, y))
            for q in nxt:
                if q not in dist and self.at(*q) != "#":
                    dist[q] = dist[p] + 1
                    todo.append(q)
        return dist

    def check(self):
        """No stairs tile beside another one: a step sideways would throw the
        player straight back to the floor he came from."""
        for z, g in enumerate(self.g):
            for y in range(self.h):
                for x in range(self.w):
                    if g[y][x] in "UD":
                        for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                            assert self.at(z, x + dx, y + dy) not in "UD", (self.meta["id"], x, y, z)

    def data(self):
        self.check()
        out = dict(self.meta)
        out["floors"] = [{"name": n, "grid": ["".join(r) for r in g]} for n, g in zip(self.names, self.g)]
        out["trains"] = self.trains
        out["signs"] = self.signs
        return out


def dump(level):
    """One level as the hand-written files lay it out: a key per line, one
    grid row, train or sign per line."""
    d = level
    lines = ["{"]
    keys = [k for k in d if k not in ("floors", "trains", "signs")]
    for k in keys:
        lines.append(f'  {json.dumps(k)}: {json.dumps(d[k], ensure_ascii=False)},')
    lines.append('  "floors": [')
    for i, f in enumerate(d["floors"]):
        lines.append("    {")
        lines.append(f'      "name": {json.dumps(f["name"], ensure_ascii=False)},')
        lines.append('      "grid": [')
        for j, r in enumerate(f["grid"]):
            lines.append(f'        "{r}"' + ("," if j + 1 < len(f["grid"]) else ""))
        lines.append("      ]")
        lines.append("    }" + ("," if i + 1 < len(d["floors"]) else ""))
    lines.append("  ],")
    lines.append('  "trains": [')
    for i, t in enumerate(d["trains"]):
        lines.append("    " + json.dumps(t, ensure_ascii=False) + ("," if i + 1 < len(d["trains"]) else ""))
    lines.append("  ],")
    lines.append('  "signs": [')
    for i, s in enumerate(d["signs"]):
        lines.append("    " + json.dumps(s, ensure_ascii=False) + ("," if i + 1 < len(d["signs"]) else ""))
    lines.append("  ]")
    lines.append("}")
    return "\n".join(lines) + "\n"


# --- The line network, as far as the generator needs it -------------------------

class Net:
    def __init__(self, path):
        with open(path, encoding="utf-8") as f:
            n = json.load(f)
        self.st = {s["id"]: s for s in n["stations"]}
        self.lines = {l["id"]: l for l in n["lines"]}

    def name(self, sid):
        s = self.st[sid]["name"]
        ja = s["ja"]
        ro = s.get("romaji") or s.get("en") or ja
        return {"ja": ja, "romaji": ro, "en": s.get("en") or ro, "sv": s.get("sv") or s.get("en") or ro}

    def ja(self, sid):
        return self.st[sid]["name"]["ja"]

    def line_text(self, lid):
        n = self.lines[lid]["name"]
        return {"ja": n["ja"], "romaji": n.get("romaji", n.get("en", "")), "en": n.get("en", ""),
                "sv": n.get("sv", n.get("en", ""))}

    def direction(self, lid, frm, to):
        """The line's stations, frm's index and the step towards to (a loop goes the shorter way)."""
        line = self.lines[lid]
        s = line["stations"]
        i, j = s.index(frm), s.index(to)
        if line.get("loop"):
            fwd = (j - i) % len(s)
            return s, i, 1 if fwd <= len(s) - fwd else -1, True
        return s, i, 1 if j > i else -1, False

    def ahead(self, lid, frm, to, stops=None):
        """Stations after frm in the direction of to."""
        s, i, step, loop = self.direction(lid, frm, to)
        if loop:
            out = [s[(i + step * k) % len(s)] for k in range(1, len(s))]
        else:
            out = s[i + 1:] if step == 1 else s[:i][::-1]
        if stops:
            out = [x for x in out if x in stops]
        return out

    def behind(self, lid, here, to):
        """The station before here for a train running towards to."""
        s, i, step, loop = self.direction(lid, here, to)
        if loop:
            return s[(i - step) % len(s)]
        k = i - step
        return s[k] if 0 <= k < len(s) else None


# --- The large-station template ----------------------------------------------------

class Station:
    """A station laid out the way large Japanese stations are: platforms on
    the top floor (islands of two tracks), a concourse below with the ticket
    gates on its west and east sides and stairs up to every island, and
    optionally an underground passage (B1) with the subway exits.

    spec keys:
      id, meta (level keys), net (Net or None), here (station id or None),
      islands: list of (upper, lower) train specs (a spec may be None: a track
               without service), platform_len, b1 (bool), start ('b1', 'west',
               'east', 'hall'), west_exits / east_exits (exit names), west_gates /
               east_gates (gate names), notices (list of NOTICES entries to place),
      hall ('pillars', 'colonnade', 'shops', 'columns' or 'open') and gates_at
               ('spread', 'top', 'bottom'): how the concourse is furnished and
               where its gates stand (by default pillars, gates spread out);
               gen_levels.py gives each station its own pair.
    """

    HALLS = ("pillars", "colonnade", "shops", "columns", "open")
    GATE_PLACES = ("spread", "top", "bottom")

    def __init__(self, spec):
        self.spec = spec
        n = len(spec["islands"])
        self.pl = spec.get("platform_len", 28) + 12
        self.wo = spec.get("west_width", 14)
        self.eo = spec.get("east_width", 12)
        self.hl = self.pl + 8
        self.h = max(5 * n + 3, spec.get("min_height", 17))
        self.xg = self.wo + 1
        self.x0 = self.xg + 5
        self.xe = self.xg + 1 + self.hl
        self.w = self.xe + self.eo + 2
        self.b1 = bool(spec.get("b1"))
        self.below = bool(spec.get("below"))
        if self.below:  # a subway station: platforms at the bottom, the street on top
            default = ["B2", "B1", "1F"] if self.b1 else ["B2", "B1"]
            self.zp, self.zc, self.zs = 0, 1, 2
        else:
            default = ["B1", "1F", "2F"] if self.b1 else ["1F", "2F"]
            self.zs = 0
            self.zc = 1 if self.b1 else 0
            self.zp = self.zc + 1
        names = list(spec.get("floor_names") or default)
        self.L = Level(spec["meta"], self.w, self.h, names)
        self.hall = spec.get("hall", "pillars")
        self.gates_at = spec.get("gates_at", "spread")
        self.net = spec.get("net")
        self.here = spec.get("here")
        self.free_spots = []

    # Island k: upper letter row, walkway, lower letter row.
    def island_y(self, k):
        return 2 + 5 * k + max(0, (self.h - (5 * len(self.spec["islands"]) + 2)) // 2)

    def build(self):
        L, s = self.L, self.spec
        zc, zp, h = self.zc, self.zp, self.h
        letters = ["Pp", "Qq", "Rr"]
        # Platforms.
        for k, (up, lo) in enumerate(s["islands"]):
            y = self.island_y(k)
            L.rect(zp, self.x0 - 1, y, self.x0 + self.pl, y + 2, ".")
            for x in range(self.x0, self.x0 + self.pl):
                L.put(zp, x, y, letters[k][0])
                L.put(zp, x, y + 2, letters[k][1])
        # Concourse: west outside, west gates, hall, east gates, east outside.
        L.rect(zc, 1, 1, self.wo, h - 2)
        L.rect(zc, self.xg + 1, 1, self.xe - 1, h - 2)
        self.east = bool(s.get("east_gates")) or (self.b1 and "east" in s.get("passage_stairs", ("west", "east")))
        if self.east:
            L.rect(zc, self.xe + 1, 1, self.w - 2, h - 2)
        self.gate_groups = []
        self._gates(self.xg, s.get("west_gates", ["中央改札"]), west=True)
        self._gates(self.xe, s.get("east_gates", []), west=False)
        self._furnish()
        # Stairs from the hall to each island, one at either end beyond the
        # walkway, each in a stairwell open towards the middle of the hall:
        # walking along the island or through the hall never steps onto them.
        # (The island's signs keep their places a quarter of the way in.)
        self.island_stairs = []
        for k in range(len(s["islands"])):
            wy = self.island_y(k) + 1
            xs = [self.x0 + self.pl // 4, self.x0 + (3 * self.pl) // 4]
            for x, out in ((self.x0 - 2, -1), (self.x0 + self.pl + 1, 1)):
                for wx, wyy in ((x, wy - 1), (x, wy + 1), (x + out, wy)):
                    L.put(zc, wx, wyy, "#")
                L.put(zc, x - out, wy, ".")
                L.stairs(min(zc, zp), x, wy)
            self.island_stairs.append((xs, wy))
        # The underground passage.
        if self.b1:
            my, zs = h // 2, self.zs
            L.rect(zs, 1, my - 1, self.w - 2, my + 1)
            L.rect(zs, 2, 2, 6, my - 2)
            L.rect(zs, self.w - 7, my + 2, self.w - 3, h - 3)
            for x in range(4, self.w - 4, 9):
                L.put(zs, x, my - 1, "<")
                L.put(zs, x + 1, my + 1, ">")
            bx = [self.wo // 2, self.xe + 1 + self.eo // 2]
            bx = [x for x, side in zip(bx, ("west", "east")) if side in self.spec.get("passage_stairs", ("west", "east"))]
            for x in bx:
                L.put(zs, x, my, ".")
                L.put(zc, x, my, ".")
                L.stairs(min(zs, zc), x, my)
            self.b1_stairs = bx
        self._facilities()
        self._start()
        self._trains()
        self._schedules()
        self._signs()
        return L

    def _furnish(self):
        """The hall's furniture, by its style; kept clear of the gates, the
        stairwells and their signs, and the notice rows along the walls."""
        L, zc, h = self.L, self.zc, self.h
        xa, xb = self.x0 + 2, self.x0 + self.pl - 3  # clear of the stairwells at both ends
        if self.hall == "pillars":  # single pillars on a grid
            for x in range(self.xg + 4, self.xe - 2, 6):
                for y in range(3, h - 3, 5):
                    L.put(zc, x, y, "#")
        elif self.hall == "colonnade":  # two long rows of pillars, close set
            for y in (h // 3, h - 1 - h // 3):
                for x in range(xa + 1, xb, 3):
                    L.put(zc, x, y, "#")
        elif self.hall == "columns":  # a few broad square columns
            for x in range(xa + 2, xb - 2, 9):
                for y in (h // 3 - 1, h - 1 - h // 3):
                    L.rect(zc, x, y, x + 1, y + 1, "#")
        elif self.hall == "shops":  # a block of shops in the middle, a kiosk on each long side
            x0, x1 = self.x0 + self.pl // 3, self.x0 + (2 * self.pl) // 3
            y0, y1 = h // 2 - 1, h // 2 + 1
            L.rect(zc, x0, y0, x1, y1, "#")
            L.put(zc, (x0 + x1) // 2, y0 - 1, "K")
            L.put(zc, (x0 + x1) // 2 + 2, y1 + 1, "K")

    def _gates(self, x, names, west):
        L, h = self.L, self.h
        if not names:
            return
        n = len(names)
        for i, name in enumerate(names):
            if self.gates_at == "top":
                y0 = 2 + 4 * i
            elif self.gates_at == "bottom":
                y0 = h - 5 - 4 * (n - 1 - i)
            else:  # spread over the wall
                y0 = 2 + (i * (h - 6)) // max(1, n) + (0 if n == 1 else 1)
            ys = [y0, y0 + 1, y0 + 2]
            for y in ys:
                L.put(self.zc, x, y, "G")
            self.gate_groups.append((name, x, ys, west))

    def _facilities(self):
        L, zc, h = self.L, self.zc, self.h
        # Ticket machines beside each gate group, outside.
        for name, x, ys, west in self.gate_groups:
            tx = x - 2 if west else x + 2
            L.put(zc, tx, ys[0] - 1 if ys[0] > 1 else ys[-1] + 1, "T")
        L.put(zc, 2, h - 2, "W")
        L.put(zc, 3, h - 2, "W")
        L.put(zc, self.wo - 1, h - 2, "K")
        if self.spec.get("east_gates"):
            L.put(zc, self.w - 3, 1, "K")
        # Toilets and a kiosk inside the gates too.
        L.put(zc, self.xe - 2, h - 2, "W")
        L.put(zc, self.xg + 2, h - 2, "K")

    def _start(self):
        L, s, h = self.L, self.spec, self.h
        where = s.get("start", "west")
        if where == "b1":
            x = self.w - 2 if s.get("start_side", "east") == "east" else 1
            L.put(self.zs, x, h // 2, "S")
        elif where == "east":
            L.put(self.zc, self.w - 2, h // 2, "S")
        elif where == "hall":
            L.put(self.zc, self.xg + 2, 1, "S")
        else:
            L.put(self.zc, 1, h // 2, "S")

    def train(self, t, letter):
        net = self.net
        out = {"platform": letter, "track": str(t["track"])}
        if net and "line" in t:
            out["line"] = net.line_text(t["line"])
            out["lineId"] = t["line"]
            out["destination"] = net.name(t["to"])
            out["terminus"] = t["to"]
        else:
            out["line"] = t["line_text"]
            out["destination"] = t["dest_text"]
            if t.get("correct"):
                out["correct"] = True
        if t.get("stops"):
            out["stops"] = t["stops"]
        for k in ("vehicle", "cars", "crowded", "womenOnlyCar", "womenOnlyFrom", "womenOnlyTo"):
            if k in t:
                out[k] = t[k]
        off, iv, dw = t.get("schedule", (10, 60, 22))
        # Large stations see a train on each track every two minutes or so;
        # when the first one comes is set from the walk (see _schedules).
        off, iv, dw = off + 60, max(iv, 100) + 20, dw + 4
        out["schedule"] = {"offsetSec": off, "intervalSec": iv, "dwellSec": dw}
        return out

    # The leader walks six tiles a second; the first train on each track comes
    # in a few seconds after a player who walks straight to it, so nobody
    # stands long on the right platform. (A leg starts when the ride before it
    # ends, at no fixed time: its trains keep the spread of their specs.)
    WALK_TILES_PER_SEC = 6
    FIRST_TRAIN_AFTER_SEC = 8

    def _schedules(self):
        if self.L.meta.get("kind") == "leg":
            return
        dist = self.L.steps_from_start()
        for t in self.L.trains:
            letter = t["platform"]
            near = min((d for (z, x, y), d in dist.items() if self.L.at(z, x, y) == letter), default=None)
            if near is None:
                continue
            arrive = near / self.WALK_TILES_PER_SEC
            t["schedule"]["offsetSec"] = int(arrive + self.FIRST_TRAIN_AFTER_SEC + 0.5)

    def _trains(self):
        letters = ["Pp", "Qq", "Rr"]
        for k, (up, lo) in enumerate(self.spec["islands"]):
            for t, letter in ((up, letters[k][0]), (lo, letters[k][1])):
                if t:
                    self.L.trains.append(self.train(t, letter))

    # The words of a train on signs.
    def dest_ja(self, t):
        return self.net.ja(t["to"]) if self.net and "line" in t else t["dest_text"]["ja"]

    def line_ja(self, t):
        return self.net.line_text(t["line"])["ja"] if self.net and "line" in t else t["line_text"]["ja"]

    def towards(self, t, n=2):
        if self.net and "line" in t and self.here:
            a = self.net.ahead(t["line"], self.here, t["to"], t.get("stops"))
            names = [self.net.ja(x) for x in a[:n]]
            return "・".join(names)
        return t.get("towards", self.dest_ja(t))

    def towards_en(self, t, n=2):
        if self.net and "line" in t and self.here:
            a = self.net.ahead(t["line"], self.here, t["to"], t.get("stops"))
            return and_list([self.net.name(x)["en"] for x in a[:n]])
        return t.get("towards_en", t["dest_text"]["en"])

    def towards_sv(self, t, n=2):
        if self.net and "line" in t and self.here:
            a = self.net.ahead(t["line"], self.here, t["to"], t.get("stops"))
            return and_list([self.net.name(x)["sv"] for x in a[:n]]).replace(" and ", " och ")
        return t.get("towards_sv", t.get("towards_en", self.dest_sv(t))).replace(" and ", " och ")

    def dest_en(self, t):
        return self.net.name(t["to"])["en"] if self.net and "line" in t else t["dest_text"]["en"]

    def dest_sv(self, t):
        if self.net and "line" in t:
            return self.net.name(t["to"])["sv"]
        return t["dest_text"].get("sv", t["dest_text"]["en"])

    def line_en(self, t):
        return self.net.line_text(t["line"])["en"] if self.net and "line" in t else t["line_text"]["en"]

    def line_sv(self, t):
        return self.net.line_text(t["line"])["sv"] if self.net and "line" in t else t["line_text"].get("sv", t["line_text"]["en"])

    def _signs(self):
        L, s, zc, zp = self.L, self.spec, self.zc, self.zp
        here_ja = self.net.ja(self.here) if self.net and self.here else s.get("here_ja", "")
        # Gates: name outside, exits inside.
        for name, x, ys, west in self.gate_groups:
            ox = x - 1 if west else x + 1
            ix = x + 1 if west else x - 1
            name, en, sv = words_of(name)
            arrow = "→" if west else "←"
            if s["meta"].get("ticketRequired"):
                # Express gates take the fare and express tickets, not a card alone.
                L.sign(zc, ox, ys[0] - 1, T(f"{name} {arrow} 乗車券・特急券", f"{en} {arrow} fare and express tickets",
                                            f"{sv} {arrow} färd- och expressbiljett"))
            else:
                L.sign(zc, ox, ys[0] - 1, T(f"{name} {arrow} ICカード・スマホ タッチ", f"{en} {arrow} touch IC card or phone",
                                            f"{sv} {arrow} blippa IC-kort eller mobil"))
            exits = s.get("west_exits" if west else "east_exits", [])
            back = "←" if west else "→"
            if exits:
                ja = f"{back} 出口 " + "・".join(words_of(e)[0] for e in exits)
                en_ = f"{back} Exits: " + ", ".join(words_of(e)[1] for e in exits)
                sv_ = f"{back} Utgångar: " + ", ".join(words_of(e)[2] for e in exits)
                L.sign(zc, ix, ys[-1] + 1, T(ja, en_, sv_))
        # Exits at the outer walls of the concourse.
        for exits, x, arrow in ((s.get("west_exits", []), 1, "←"), (s.get("east_exits", []) if self.east else [], self.w - 2, "→")):
            for i, e in enumerate(exits):
                y = 2 + i * 3
                if y >= self.h - 2 or not L.free(zc, x, y):
                    continue
                e, en, sv = words_of(e)
                L.sign(zc, x, y, T(f"{arrow} {e}", f"{arrow} {en}", f"{arrow} {sv}"))
        # Stairs to each island, and the island's own signs.
        letters = ["Pp", "Qq", "Rr"]
        for k, (up, lo) in enumerate(s["islands"]):
            xs, wy = self.island_stairs[k]
            parts_ja, parts_en, parts_sv = [], [], []
            for t in (up, lo):
                if not t:
                    continue
                dj = t["dir"][0] if t.get("dir") else ""
                parts_ja.append(f"{t['track']}番線 {self.line_ja(t)} {dj + ' ' if dj else ''}{self.towards(t)}方面")
                parts_en.append(f"track {t['track']} {self.line_en(t)} towards {self.towards_en(t)}")
                parts_sv.append(f"spår {t['track']} {self.line_sv(t)} mot {self.towards_sv(t)}")
            if parts_ja:
                for x in (self.x0 + 1,):
                    if L.free(zc, x, wy):
                        L.sign(zc, x, wy, T("↑ " + " ".join(parts_ja), "↑ Stairs: " + ", ".join(parts_en),
                                            "↑ Trappa: " + ", ".join(parts_sv)))
            # On the platform: what each track's train is, with the words that decide.
            for t, dy, xx in ((up, -1, xs[0] + 2), (lo, 1, xs[1] + 2)):
                if not t:
                    continue
                ja, en, sv = self.platform_text(t)
                L.sign(zp, xx, wy, T(ja, en, sv))
                ja, en, sv = self.announcement(t)
                L.sign(zp, xx + 4 if xx + 4 < self.x0 + self.pl else xx - 4, wy, T(ja, en, sv))
            for t in (up, lo):
                if t and t.get("notice"):
                    ja, en, sv = t["notice"]
                    x = xs[1] - 3
                    if L.free(zp, x, wy):
                        L.sign(zp, x, wy, T(ja, en, sv))
            # Station name board with the neighbouring stations.
            t = up or lo
            if t and self.net and "line" in t and self.here:
                nxt = self.net.ahead(t["line"], self.here, t["to"])
                prv = self.net.behind(t["line"], self.here, t["to"])
                if nxt and prv:
                    ja = f"{self.net.ja(prv)} ← {here_ja}駅 → {self.net.ja(nxt[0])}"
                    en = f"{self.net.name(prv)['en']} ← {self.net.name(self.here)['en']} station → {self.net.name(nxt[0])['en']}"
                    sv = f"{self.net.name(prv)['sv']} ← {self.net.name(self.here)['sv']} station → {self.net.name(nxt[0])['sv']}"
                    x = self.x0
                    if L.free(zp, x, wy):
                        L.sign(zp, x, wy, T(ja, en, sv))
        # Free tiles for notices: along the hall walls, the outside areas, B1, platforms.
        spots = []
        for y in (1, self.h - 2):
            for x in range(self.xg + 3, self.xe - 2, 4):
                spots.append((zc, x, y))
        for x in range(3, self.wo - 1, 4):
            spots.append((zc, x, 1))
        if self.east:
            for x in range(self.xe + 3, self.w - 3, 4):
                spots.append((zc, x, self.h - 2))
        if self.b1:
            for x in range(5, self.w - 5, 5):
                spots.append((self.zs, x, self.h // 2 - 1 if x % 2 else self.h // 2 + 1))
        for k in range(len(s["islands"])):
            xs, wy = self.island_stairs[k]
            for x in (xs[0] + 6, xs[1] - 6, self.x0 + self.pl - 1):
                spots.append((zp, x, wy))
        self.free_spots = [p for p in spots if L.free(*p)]
        # Scatter the notices over the station, the same way on every run.
        random.Random(s["meta"]["id"]).shuffle(self.free_spots)
        for f in s.get("fixed_signs", []):
            for _ in range(f[3] if len(f) > 3 else 1):
                if not self.place(T(*f[:3])):
                    raise SystemExit(f"{s['meta']['id']}: no room for {f[0]}")

    def allows(self, ja):
        """False for a notice that is untrue in this station (NOT_AT)."""
        return self.spec["meta"]["id"] not in NOT_AT.get(ja, ())

    def place(self, text):
        if not self.allows(text["ja"]):
            return False
        while self.free_spots:
            z, x, y = self.free_spots.pop(0)
            if self.L.free(z, x, y):
                self.L.sign(z, x, y, text)
                return True
        return False

    # A train type is (ja, en, sv, sv with its article): ("急行", "express",
    # "expresståg", "expresståget"). English and Swedish write the common types
    # in lower case mid-sentence; names such as Nozomi keep their capital.
    def platform_text(self, t):
        tr, dest, line = t["track"], self.dest_ja(t), self.line_ja(t)
        kind = t.get("kind")
        if kind and not t.get("skips") and not t.get("short") and kind[0] in line:
            kind = None  # 中央・総武線各駅停車 already names its type
        kj = kind[0] if kind else ""
        de, ds = self.dest_en(t), self.dest_sv(t)
        if t.get("skips"):
            sk = t["skips"]
            return (f"{tr}番線 {kj}{dest}行き {sk[0]}は通過",
                    f"Track {tr}: {kind[1] + ' ' if kind else ''}for {de}, passes {sk[1]} without stopping",
                    f"Spår {tr}: {kind[2] + ' ' if kind else ''}till {ds}, stannar inte i {sk[1]}")
        if t.get("short"):
            return (f"{tr}番線 {kj}{dest}止まり",
                    f"Track {tr}: {kind[1] + ', ' if kind else ''}terminates at {de}",
                    f"Spår {tr}: {kind[2] + ', ' if kind else ''}slutar i {ds}")
        if t.get("dir"):
            dj, dir_en, dir_sv = t["dir"]
            return (f"{tr}番線 {line} {dj} {self.towards(t, 3)}方面",
                    f"Track {tr}: {dir_en}, {self.line_en(t)} towards {self.towards_en(t, 3)}",
                    f"Spår {tr}: {dir_sv}, {self.line_sv(t)} mot {self.towards_sv(t, 3)}")
        return (f"{tr}番線 {line} {kj}{dest}行き",
                f"Track {tr}: {self.line_en(t)}{', ' + kind[1] if kind else ''} for {de}",
                f"Spår {tr}: {self.line_sv(t)}{', ' + kind[2] if kind else ''} till {ds}")

    def announcement(self, t):
        tr, dest = t["track"], self.dest_ja(t)
        kind = t.get("kind")
        kj = kind[0] if kind else ""
        de, ds = self.dest_en(t), self.dest_sv(t)
        # "the limited express for Yokohama", "the train for Takao"
        the_en = f"the {kind[1]}" if kind else "the train"
        the_sv = kind[3] if kind else "tåget"
        if self.net and "line" in t and self.here and not t.get("short"):
            a = self.net.ahead(t["line"], self.here, t["to"], t.get("stops"))
            if a and t.get("dir") and self.net.lines[t["line"]].get("loop"):
                # A loop train is announced by its direction, not by a terminus.
                nx = self.net.name(a[0])
                dj, dir_en, dir_sv = t["dir"]
                return (f"この電車は{self.line_ja(t)}{dj} {self.towards(t)}方面行きです。次は{nx['ja']}に止まります",
                        f"This is the {self.line_en(t)}, {dir_en}, towards {self.towards_en(t)}. The next stop is {nx['en']}",
                        f"Det här är {self.line_sv(t)}, {dir_sv}, mot {self.towards_sv(t)}. Nästa station är {nx['sv']}")
            if a:
                nx = self.net.name(a[0])
                return (f"この電車は{kj}{dest}行きです。次は{nx['ja']}に止まります",
                        f"This is {the_en} for {de}. The next stop is {nx['en']}",
                        f"Det här är {the_sv} till {ds}. Nästa station är {nx['sv']}")
        return (f"まもなく{tr}番線に{kj}{dest}行きが参ります",
                f"{(the_en[0].upper() + the_en[1:])} for {de} will shortly arrive at track {tr}",
                f"{(the_sv[0].upper() + the_sv[1:])} till {ds} ankommer strax till spår {tr}")
