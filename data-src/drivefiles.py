#!/usr/bin/env python3
"""Writes the bundled drive parameter files of data/ (our own invented products).

Run from the source tree: python3 data-src/drivefiles.py. The files are committed; this
script only keeps them consistent. Each language's files are written in that language's
legacy code page, lines under 100 bytes.
"""
import os

LANGS = [("CHT", "cp950"), ("CHS", "cp936"), ("ENG", "cp1252"), ("RUS", "cp1251")]
L = {"ENG": 0, "CHT": 1, "CHS": 2, "RUS": 3}


def t(eng, cht, chs, rus):
    return (eng, cht, chs, rus)


def tr(x, lang):
    return x if isinstance(x, str) else x[L[lang]]


# Products in list order: name, optional further word, number = position + 1.
PRODUCTS = ["QMX-WZ", "QMX-K drive", "QMX-J drive", "QMX-Z", "QMX-Y drive", "QMX-N drive",
            "QMX-P5", "QMX-P7", "QMX-ZP", "QMX-W", "QMX-U drive", "HYL-M servo", "HYL-W servo",
            "HYL-MX servo", "HYL-MW servo", "HQN temp", "HQP temp", "HQR temp", "HQS temp",
            "HQK temp", "HYL-M7 servo", "QMX-WP"]

ON_OFF = [t("0: Off", "0：關閉", "0：关闭", "0: Выкл."), t("1: On", "1：開啟", "1：开启", "1: Вкл.")]


def bits(n, what):
    return [t("Bit%d: %s %d" % (i, what[0], i + 1), "Bit%d：%s %d" % (i, what[1], i + 1),
              "Bit%d：%s %d" % (i, what[2], i + 1), "Bit%d: %s %d" % (i, what[3], i + 1))
            for i in range(n)]


OUT = ("Output", "輸出", "输出", "Выход")
ALM = ("Alarm", "警報", "报警", "Авария")


def P(key, name, kind, sub, access, unit="", fields="", rng=None):
    return dict(key=key, name=name, kind=kind, sub=sub, access=access, unit=unit,
                fields=fields, rng=rng)


def G(num, name, params):
    return dict(num=num, name=name, params=params)


N = t  # parameter names are four-language tuples too

BIT_PAIR_20 = [
    t("Bit 0~1:", "Bit 0~1：", "Bit 0~1：", "Бит 0~1:"),
    t("00B: No function", "00B：無功能", "00B：无功能", "00B: Нет функции"),
    t("01B: Stop", "01B：停止", "01B：停止", "01B: Стоп"),
    t("10B: Run", "10B：運轉", "10B：运转", "10B: Пуск"),
    t("11B: Jog", "11B：寸動", "11B：点动", "11B: Толчок"),
    t("Bit 2~3: reserved", "Bit 2~3：保留", "Bit 2~3：保留", "Бит 2~3: резерв"),
    t("Bit 4~5:", "Bit 4~5：", "Bit 4~5：", "Бит 4~5:"),
    t("00B: No function", "00B：無功能", "00B：无功能", "00B: Нет функции"),
    t("01B: Forward", "01B：正轉", "01B：正转", "01B: Вперёд"),
    t("10B: Reverse", "10B：反轉", "10B：反转", "10B: Назад"),
    t("11B: Change direction", "11B：轉向切換", "11B：转向切换", "11B: Смена направления"),
    t("Bit 6~15: reserved", "Bit 6~15：保留", "Bit 6~15：保留", "Бит 6~15: резерв"),
]
# The command word of 09-06: its two-bit fields sit at lines 29-32 and 35-38.
BIT_PAIR_0906 = ([t("Code %d: reserved" % i, "代碼 %d：保留" % i, "代码 %d：保留" % i,
                    "Код %d: резерв" % i) for i in range(1, 28)]
                 + [BIT_PAIR_20[0]] + BIT_PAIR_20[1:5] + BIT_PAIR_20[5:11])

TOGGLE_16 = [t("Value of the 16 outputs:", "16 個輸出的值：", "16 个输出的值：", "Значение 16 выходов:")] \
    + bits(16, OUT)


def ac_groups(prod):
    g0 = [P("0000", N("Drive identity code", "機種代碼", "机种代码", "Код привода"), "Word", "input", "R"),
          P("0002", N("Parameter reset", "參數重置", "参数重置", "Сброс параметров"), "Word", "constant", "W",
            fields="1", rng=[t("0: No function", "0：無功能", "0：无功能", "0: Нет функции"),
                             t("1: Lock parameters", "1：參數鎖定", "1：参数锁定", "1: Блокировка"),
                             t("10: Reset to defaults", "10：回復出廠值", "10：恢复出厂值", "10: Заводские")]),
          P("0004", N("Display selection", "顯示選擇", "显示选择", "Выбор индикации"), "Word", "constant", "RW",
            fields="1", rng=[t("0: Frequency", "0：頻率", "0：频率", "0: Частота"),
                             t("1: Current", "1：電流", "1：电流", "1: Ток"),
                             t("2: Speed", "2：轉速", "2：转速", "2: Скорость"),
                             t("3: Voltage", "3：電壓", "3：电压", "3: Напряжение")]),
          P("0003", N("Direction lock", "方向鎖定", "方向锁定", "Блокировка направления"), "Word", "toggle",
            "RW", fields="1", rng=[t("0: Both directions", "0：雙向", "0：双向", "0: Оба направления"),
                                   t("1: Forward only", "1：僅正轉", "1：仅正转", "1: Только вперёд")]),
          P("0005", N("Firmware version", "韌體版本", "固件版本", "Версия прошивки"), "Text", "", "R")]
    g1 = [P("0100", N("Maximum output frequency", "最高輸出頻率", "最高输出频率", "Макс. частота"), "Word",
            "input", "RW", "Hz", rng=["50.00~600.00"]),
          P("0101", N("Base frequency", "基底頻率", "基底频率", "Базовая частота"), "Word", "input", "RW", "Hz",
            rng=["0.00~600.00"])]
    g5 = [P("0500", N("1st step speed", "第一段速", "第一段速", "Скорость 1"), "Word", "input", "RW", "Hz",
            rng=["0.00~600.00"])]
    if prod in ("QMX-K", "QMX-J", "QMX-U"):
        g5.append(P("0516", N("Output mask", "輸出遮罩", "输出屏蔽", "Маска выходов"), "Word", "constant",
                    "RW", fields="1", rng=TOGGLE_16))
    if prod == "QMX-N":
        g5.append(P("0508", N("Output mask", "輸出遮罩", "输出屏蔽", "Маска выходов"), "Word", "constant",
                    "RW", fields="1", rng=TOGGLE_16))
    g9 = []
    if prod in ("QMX-J", "QMX-U"):
        g9.append(P("0906", N("Command word", "命令字", "命令字", "Слово команды"), "Word", "constant", "W",
                    fields="1", rng=BIT_PAIR_0906))
    g9 += [P("0900", N("Communication address", "通訊位址", "通讯地址", "Адрес связи"), "Word", "input", "RW",
             rng=["1~254"]),
           P("0901", N("Transmission speed", "傳輸速率", "传输速率", "Скорость обмена"), "Word", "constant",
             "RW", fields="1", rng=["0: 4800 bps", "1: 9600 bps", "2: 19200 bps", "3: 38400 bps"])]
    g10 = [P("1000", N("PID set point source", "PID 目標來源", "PID 目标来源", "Источник уставки ПИД"),
             "Word", "constant", "RW", fields="1",
             rng=[t("0: Disabled", "0：無", "0：无", "0: Нет"), t("1: Keypad", "1：面板", "1：面板", "1: Пульт"),
                  t("2: Analog input", "2：類比輸入", "2：模拟输入", "2: Аналоговый вход")]),
           P("1005", N("Proportional gain", "比例增益", "比例增益", "Коэфф. усиления"), "Word", "input", "RW",
             rng=["0.0~10.0"])]
    g20 = [P("2000", N("Control command", "控制命令", "控制命令", "Команда управления"), "Word", "constant", "RW",
             fields="1", rng=BIT_PAIR_20),
           P("2001", N("Frequency command", "頻率命令", "频率命令", "Задание частоты"), "Word", "input", "W",
             "Hz", rng=["0.00~600.00"]),
           P("2002", N("Fault and reset", "異常與復歸", "异常与复位", "Авария и сброс"), "Bit", "", "W",
             rng=[t("Bit0: External fault", "Bit0：外部異常", "Bit0：外部异常", "Bit0: Внешняя авария"),
                  t("Bit1: Reset", "Bit1：復歸", "Bit1：复位", "Bit1: Сброс"),
                  t("Bit2: Base block", "Bit2：外部中斷", "Bit2：外部中断", "Bit2: Блокировка")]),
           P("2100", N("Error code", "異常代碼", "异常代码", "Код ошибки"), "Word", "input", "R"),
           P("2101", N("Drive status", "運轉狀態", "运行状态", "Состояние привода"), "Bit", "", "R",
             rng=[t("Bit0: Running", "Bit0：運轉中", "Bit0：运行中", "Bit0: Работа"),
                  t("Bit1: Reverse", "Bit1：反轉", "Bit1：反转", "Bit1: Реверс"),
                  t("Bit2: Fault", "Bit2：異常", "Bit2：异常", "Bit2: Авария"),
                  t("Bit3: Jog", "Bit3：寸動", "Bit3：点动", "Bit3: Толчок")]),
           P("2102", N("Frequency command", "頻率命令", "频率命令", "Задание частоты"), "Word", "input", "R", "Hz"),
           P("2200", N("Output current", "輸出電流", "输出电流", "Выходной ток"), "Word", "input", "R", "A"),
           P("2201", N("DC bus voltage", "直流電壓", "直流电压", "Напряжение шины"), "Word", "input", "R", "V"),
           P("2202", N("Output status", "輸出狀態", "输出状态", "Состояние выходов"), "Bit", "", "R",
             rng=bits(4, OUT))]
    # The communication registers come first; groups 00 to 10 follow in order, so a
    # stored parameter's group item is its group number + 1.
    spare = [(2, t("Acceleration", "加減速", "加减速", "Разгон")), (3, t("Digital inputs", "數位輸入", "数字输入", "Цифровые входы")),
             (4, t("Digital outputs", "數位輸出", "数字输出", "Цифровые выходы")),
             (6, t("Protection", "保護", "保护", "Защита")), (7, t("Special", "特殊", "特殊", "Особые")),
             (8, t("High function", "高機能", "高功能", "Доп. функции"))]
    fill = {n: G(n, name, [P("%02d00" % n, N("Setting %02d-00" % n, "設定 %02d-00" % n, "设定 %02d-00" % n,
                                                "Параметр %02d-00" % n), "Word", "input", "RW", rng=["0~65535"])])
            for n, name in spare}
    named = {0: G(0, t("System", "系統參數", "系统参数", "Система"), g0),
             1: G(1, t("Basic", "基本參數", "基本参数", "Основные"), g1),
             5: G(5, t("Multi-step speed", "多段速", "多段速", "Многоскоростной"), g5),
             9: G(9, t("Communication settings", "通訊設定", "通讯设定", "Настройка связи"), g9),
             10: G(10, t("PID control", "PID 控制", "PID 控制", "ПИД-регулятор"), g10)}
    named.update(fill)
    return [G(20, t("Communication", "通訊位址", "通讯地址", "Регистры связи"), g20)] + [named[n] for n in range(11)]


def qmx_y_groups():
    # Group item k (1-6) holds the parameters P(26k-26) to P(26k-1); the registers first.
    names = [t("Basic", "基本參數", "基本参数", "Основные"), t("Operation", "運轉", "运转", "Работа"),
             t("Inputs", "輸入", "输入", "Входы"), t("Outputs", "輸出", "输出", "Выходы"),
             t("Protection", "保護", "保护", "Защита"), t("Advanced", "進階", "进阶", "Расширенные")]
    groups = [ac_groups("QMX-Y")[0]]
    for k in range(1, 7):
        first = 26 * (k - 1)
        ps = [P("P%d" % first, N("Setting P%d" % first, "設定 P%d" % first, "设定 P%d" % first,
                                   "Параметр P%d" % first), "Word", "input", "RW", rng=["0~9999"])]
        if k == 1:
            ps += [P("P10", N("Stop method", "停止方式", "停止方式", "Способ останова"), "Word", "constant", "RW",
                     fields="1", rng=[t("0: Ramp", "0：減速停止", "0：减速停止", "0: Замедление"),
                                      t("1: Coast", "1：自由停止", "1：自由停止", "1: Выбег")])]
        if k == 2:
            ps += [P("P30", N("Acceleration time", "加速時間", "加速时间", "Время разгона"), "Word", "input", "RW",
                     "s", rng=["0.1~600.0"])]
        groups.append(G(k, names[k - 1], ps))
    groups.append(G(7, t("Communication settings", "通訊設定", "通讯设定", "Настройка связи"),
                    [P("P157", N("Communication address", "通訊位址", "通讯地址", "Адрес связи"), "Word", "input",
                       "RW", rng=["1~254"])]))
    groups.append(G(12, t("Display", "顯示", "显示", "Индикация"),
                    [P("P180", N("Display scale", "顯示倍率", "显示倍率", "Масштаб индикации"), "Word", "input",
                       "RW", rng=["0.1~160.0"])]))
    return groups


def servo_groups():
    x_modes = [t("%02d: Mode %d" % (i, i), "%02d：模式 %d" % (i, i), "%02d：模式 %d" % (i, i),
                 "%02d: Режим %d" % (i, i)) for i in range(13)]
    di_funcs = [t("%02d: Function %d" % (i, i), "%02d：功能 %d" % (i, i), "%02d：功能 %d" % (i, i),
                  "%02d: Функция %d" % (i, i)) for i in range(8)]
    nc = [t("0: Normally open", "0：常開", "0：常开", "0: Нормально разомкн."),
          t("1: Normally closed", "1：常閉", "1：常闭", "1: Нормально замкн.")]
    g0 = [P("P0-01", N("Alarm code", "異警代碼", "报警代码", "Код аварии"), "Word", "input", "R"),
          P("P0-46", N("Digital output status", "數位輸出狀態", "数字输出状态", "Состояние DO"), "Bit", "", "R",
            rng=bits(5, OUT))]
    g1 = [P("P1-01", N("Control mode", "控制模式", "控制模式", "Режим управления"), "Word", "constant", "RW",
            fields="3", rng=["(X):"] + x_modes + ["(Y):", t("0: Forward CCW", "0：正轉 CCW", "0：正转 CCW",
                                                             "0: Вперёд CCW"),
                                                   t("1: Reverse CW", "1：反轉 CW", "1：反转 CW", "1: Назад CW"),
                                                   "(Z):", t("0: Keep", "0：保留設定", "0：保留设定", "0: Сохранить"),
                                                   t("1: Reset", "1：重置", "1：重置", "1: Сбросить")]),
          P("P1-02", N("Speed and torque limits", "速度與扭矩限制", "速度与扭矩限制", "Пределы"), "Word",
            "constant", "RW", fields="2", rng=["(X):"] + ON_OFF + ["(Y):"] + ON_OFF),
          P("P1-03", N("Monitor output polarity", "監視輸出極性", "监视输出极性", "Полярность монитора"),
            "Word", "constant", "RW", fields="1",
            rng=["0: MON1(+), MON2(+)", "1: MON1(+), MON2(-)", "2: MON1(-), MON2(+)", "3: MON1(-), MON2(-)"]),
          P("P1-04", N("Monitor scale", "監視比例", "监视比例", "Масштаб монитора"), "Word", "input", "RW", "%",
            rng=["0~100"]),
          P("P1-46", N("Encoder output pulses", "編碼器輸出脈波", "编码器输出脉冲", "Импульсы энкодера"), "Word",
            "constant", "RW", fields="2",
            rng=["(X):", t("Pulses per turn", "每轉脈波數", "每转脉冲数", "Импульсов на оборот"), "(Y):",
                 t("0: 1~125 pulses", "0：1~125 脈波", "0：1~125 脉冲", "0: 1~125 имп."),
                 t("1: 20~2500 pulses", "1：20~2500 脈波", "1：20~2500 脉冲", "1: 20~2500 имп.")])]
    g2 = []
    for n in range(10, 23):
        g2.append(P("P2-%02d" % n, N("DI%d function" % (n - 9), "DI%d 功能" % (n - 9), "DI%d 功能" % (n - 9),
                                     "Функция DI%d" % (n - 9)),
                    "Word", "constant", "RW", fields="2", rng=["(X):"] + di_funcs + ["(Y):"] + nc))
    g2 += [P("P2-30", N("Auxiliary function", "輔助功能", "辅助功能", "Доп. функция"), "Word", "constant", "W",
             fields="1", rng=[t("0: None", "0：無", "0：无", "0: Нет"),
                              t("1: Servo on", "1：強制激磁", "1：强制励磁", "1: Серво вкл."),
                              t("5: Save to memory", "5：寫入記憶", "5：写入记忆", "5: Запись")]),
           P("P2-48", N("Gear check", "齒輪比檢查", "齿轮比检查", "Проверка редуктора"), "Word", "constant",
             "RW", fields="2",
             rng=["(X):", t("Deviation 0~312", "偏差 0~312", "偏差 0~312", "Отклонение 0~312"), "(Y):"]
             + [t("%d: Range x%d" % (i, i), "%d：範圍 x%d" % (i, i), "%d：范围 x%d" % (i, i),
                  "%d: Диапазон x%d" % (i, i)) for i in range(10)]),
           P("P2-65", N("Special inputs", "特殊輸入", "特殊输入", "Спец. входы"), "Word", "constant", "RW",
             fields="4",
             rng=["(X):", "00: Both off", "01: Bit0 on", "10: Bit1 on", "11: Both on",
                  "(Y):", "0000: None", "0001: Bit 2", "0110: Bits 3 and 4", "1111: Bits 2 to 5",
                  "(Z):", "0: Bit 6 off", "1: Bit 6 on", "(W):", "0: Bit 10 off", "1: Bit 10 on"])]
    # Item 0 gathers the most used settings; group P<n> is item n + 1.
    quick = [g1[0], g2[-3]]
    return [G(10, t("Quick settings", "快速設定", "快速设定", "Быстрая настройка"), quick),
            G(0, t("Monitor", "監視", "监视", "Мониторинг"), g0),
            G(1, t("Basic", "基本參數", "基本参数", "Основные"), g1),
            G(2, t("Extended", "擴充參數", "扩充参数", "Расширенные"), g2)]


def temp_groups(prod):
    status = {"HQP": range(0x810, 0x819), "HQS": range(0x810, 0x819), "HQR": range(0x811, 0x817)}
    regs = status.get(prod, range(0x810, 0x813))
    g1 = [P("%04X" % r, N("Status %X" % (r - 0x80F), "狀態 %X" % (r - 0x80F), "状态 %X" % (r - 0x80F),
                          "Состояние %X" % (r - 0x80F)), "Bit", "", "RW" if r == 0x814 else "R",
            rng=bits(2, ALM)) for r in regs]
    g1 += [P("4700", N("Output 1 status", "輸出 1 狀態", "输出 1 状态", "Состояние выхода 1"), "Bit", "", "R",
             rng=bits(2, OUT)),
           P("4701", N("Output 2 status", "輸出 2 狀態", "输出 2 状态", "Состояние выхода 2"), "Bit", "", "R",
             rng=bits(3, OUT)),
           P("4710", N("Event status", "事件狀態", "事件状态", "Состояние событий"), "Bit", "", "R",
             rng=bits(4, ALM))]
    g0 = [P("1000", N("Process value", "量測值", "测量值", "Измеренное значение"), "Word", "input", "R", "C"),
          P("1001", N("Set value", "設定值", "设定值", "Уставка"), "Word", "input", "RW", "C",
            rng=["-199.9~999.9"]),
          P("102C", N("Control mode", "控制模式", "控制模式", "Режим регулирования"), "Word", "constant", "RW",
            fields="1", rng=["0: PID", "1: ON/OFF", "11: Manual", "111: Program"])]
    g12 = [P("1020", N("Alarm 1 mode", "警報 1 模式", "报警 1 模式", "Режим аварии 1"), "Word", "constant", "RW",
             fields="1", rng=[t("0: None", "0：無", "0：无", "0: Нет"),
                              t("1: Upper limit", "1：上限", "1：上限", "1: Верхний предел"),
                              t("2: Lower limit", "2：下限", "2：下限", "2: Нижний предел")])]
    # A stored register always reopens in the first group, which holds them all.
    return [G(0, t("All registers", "全部暫存器", "全部寄存器", "Все регистры"), g0 + g1 + g12),
            G(1, t("Status", "狀態", "状态", "Состояние"), g1),
            G(12, t("Alarm settings", "警報設定", "报警设定", "Настройка аварий"), g12)]


def groups_of(prod):
    if prod.startswith("HYL"):
        return servo_groups()
    if prod.startswith("HQ"):
        return temp_groups(prod)
    if prod == "QMX-Y":
        return qmx_y_groups()
    return ac_groups(prod)


def group_item(num, prod, name):
    if num <= 9:
        return "0%d - %s" % (num, name)
    if prod.startswith("HQ") or prod == "QMX-Y":
        return name
    return "%d - %s" % (num, name)


def write(path, lines, enc):
    data = b""
    for line in lines:
        b = line.encode(enc)
        assert len(b) < 100, (path, line)
        data += b + b"\r\n"
    with open(path, "wb") as f:
        f.write(data)


def main(out):
    names = [p.split(" ")[0] for p in PRODUCTS]
    write(os.path.join(out, "db1_main_2.txt"),
          ["%s %d" % (p, i + 1) for i, p in enumerate(PRODUCTS)], "ascii")
    # The group list holds every language; each line is in its own language's code page.
    data = b""
    for lang, enc in LANGS:
        code = "" if lang == "RUS" else lang
        for prod in names:
            for g in groups_of(prod):
                line = '"%s" %d "%s" "%s"' % (prod, g["num"], tr(g["name"], lang), code)
                b = line.encode(enc)
                assert len(b) < 100, line
                data += b + b"\r\n"
    with open(os.path.join(out, "db1_main_3.txt"), "wb") as f:
        f.write(data)
    for lang, enc in LANGS:
        params, detail, merge = [], [], []
        for prod in names:
            params.append("<prod_name>" + prod)
            merge.append("<prod_name>" + prod)
            detail.append("<prod_name>" + prod)
            for g in groups_of(prod):
                item = group_item(g["num"], prod, tr(g["name"], lang))
                params.append("<group>" + item)
                merge.append("<group>" + item)
                for p in g["params"]:
                    name = tr(p["name"], lang)
                    rng = [tr(x, lang) for x in (p["rng"] or ["(null)"])]
                    params += ["<prod_addr>%s - %s" % (p["key"], name), "<setting_range>"] + rng \
                        + ["</setting_range>", "</prod_addr>"]
                    info = ["<param_kind>%s</param_kind>" % p["kind"],
                            "<param_sub_kind>%s</param_sub_kind>" % p["sub"],
                            "<param_access>%s</param_access>" % p["access"],
                            "<param_unit>%s</param_unit>" % p["unit"],
                            "<param_field_num>%s</param_field_num>" % p["fields"]]
                    merge += ["<prod_addr>%s - %s" % (p["key"], name)] + info + ["<setting_range>"] + rng \
                        + ["</setting_range>", "</prod_addr>"]
                    detail += ["<prod_addr>%s %s" % (p["key"], name)] + info + ["</prod_addr>"]
                params.append("</group>")
                merge.append("</group>")
            params.append("</prod_name>")
            merge.append("</prod_name>")
            detail.append("</prod_name>")
        write(os.path.join(out, "main1_%s_XML.txt" % lang), params, enc)
        write(os.path.join(out, "main1_%s_other_Info_XML.txt" % lang), detail, enc)
        write(os.path.join(out, "main1_%s_merge_XML.txt" % lang), merge, enc)


if __name__ == "__main__":
    main(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data"))
