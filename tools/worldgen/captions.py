"""Localised captions: every fixed caption of the generated scenes and templates carries one
of the nine localised label types, with its widget's kind and all four texts.

`localise(roots)` is the one helper: it walks the trees and gives each label whose scene text
is a caption of the table its localised label; a label with an empty text is one that code
writes (prompts, chat, nicknames, ping, counts, error and room labels) and stays as it is; a
non-empty text missing from the table stops the generator."""

from built import built

# The widget kind of each localised label type (Part of the label family's table).
FAMILY_WIDGET = {
    "TextLanguage": "Label",
    "TextLanguage2": "RichLabel",
    "TextLanguageMultiplayer": "RichLabel",
    "TextLanguageMultiplayerTEXT": "Label",
    "TextLanguagePing": "Label",
    "TextLanguageRich": "RichLabel",
    "textrichstore": "RichLabel",
    "textrichstore2": "RichLabel",
    "text30": "RichLabel",
}
DEFAULT_FAMILY = {"Label": "TextLanguage", "RichLabel": "TextLanguage2"}

# Scene text (English) -> Russian, English, Portuguese, Ukrainian, and the label type when it
# is not the widget's default.
CAPTIONS = {
    # Room and global chat
    "Send": ("Отправить", "Send", "Enviar", "Надіслати"),
    # Title and main menu
    "Start": ("Начать", "Start", "Começar", "Почати"),
    "Exit": ("Выход", "Exit", "Sair", "Вихід"),
    "Single player": ("Одиночная игра", "Single player", "Um jogador", "Одиночна гра"),
    "Continue": ("Продолжить", "Continue", "Continuar", "Продовжити"),
    "New game": ("Новая игра", "New game", "Novo jogo", "Нова гра"),
    "Multiplayer": ("Мультиплеер", "Multiplayer", "Multijogador", "Мультиплеєр"),
    "News": ("Новости", "News", "Notícias", "Новини"),
    "Quit": ("Выйти", "Quit", "Sair", "Вийти"),
    "Yes": ("Да", "Yes", "Sim", "Так"),
    "No": ("Нет", "No", "Não", "Ні"),
    # Language window
    "Choose your language": ("Выберите язык", "Choose your language", "Escolha o idioma", "Оберіть мову",
                             "TextLanguageMultiplayer"),
    "Русский": ("Русский", "Русский", "Русский", "Русский", "TextLanguageRich"),
    "English": ("English", "English", "English", "English", "TextLanguageRich"),
    "Português": ("Português", "Português", "Português", "Português", "TextLanguageRich"),
    "Українська": ("Українська", "Українська", "Українська", "Українська", "TextLanguageRich"),
    "OK": ("ОК", "OK", "OK", "ОК"),
    # Settings
    "Settings": ("Настройки", "Settings", "Configurações", "Налаштування"),
    "Quality": ("Качество", "Quality", "Qualidade", "Якість", "TextLanguageRich"),
    "Low": ("Низкое", "Low", "Baixa", "Низька", "text30"),
    "Medium": ("Среднее", "Medium", "Média", "Середня", "text30"),
    "High": ("Высокое", "High", "Alta", "Висока", "text30"),
    "Shadows on": ("Тени вкл.", "Shadows on", "Sombras ligadas", "Тіні увімк.", "text30"),
    "Shadows off": ("Тени выкл.", "Shadows off", "Sombras desligadas", "Тіні вимк.", "text30"),
    "Effects on": ("Эффекты вкл.", "Effects on", "Efeitos ligados", "Ефекти увімк.", "text30"),
    "Effects off": ("Эффекты выкл.", "Effects off", "Efeitos desligados", "Ефекти вимк.", "text30"),
    "Sensitivity": ("Чувствительность", "Sensitivity", "Sensibilidade", "Чутливість", "TextLanguageRich"),
    "Volume": ("Громкость", "Volume", "Volume", "Гучність", "TextLanguageRich"),
    "Music": ("Музыка", "Music", "Música", "Музика", "TextLanguageRich"),
    "Close": ("Закрыть", "Close", "Fechar", "Закрити"),
    # Page hunt
    "Tap to hide": ("Нажмите, чтобы спрятаться", "Tap to hide", "Toque para se esconder", "Натисніть, щоб сховатися"),
    "Tap to come out": ("Нажмите, чтобы выйти", "Tap to come out", "Toque para sair", "Натисніть, щоб вийти"),
    "Colour 1": ("Цвет 1", "Colour 1", "Cor 1", "Колір 1", "text30"),
    "Colour 2": ("Цвет 2", "Colour 2", "Cor 2", "Колір 2", "text30"),
    # Character screen
    "Characters": ("Персонажи", "Characters", "Personagens", "Персонажі"),
    "Choose": ("Выбрать", "Choose", "Escolher", "Обрати"),
    "Chosen": ("Выбран", "Chosen", "Escolhido", "Обрано"),
    # Lobby
    "Loading...": ("Загрузка...", "Loading...", "Carregando...", "Завантаження..."),
    "Create": ("Создать", "Create", "Criar", "Створити", "TextLanguageRich"),
    "Create private": ("Создать закрытую", "Create private", "Criar privada", "Створити закриту", "TextLanguageRich"),
    "Play with friends": ("Играть с друзьями", "Play with friends", "Jogar com amigos", "Грати з друзями",
                          "TextLanguageRich"),
    "Quick play": ("Быстрая игра", "Quick play", "Jogo rápido", "Швидка гра", "TextLanguageRich"),
    "Europe": ("Европа", "Europe", "Europa", "Європа", "text30"),
    "Russia": ("Россия", "Russia", "Rússia", "Росія", "text30"),
    "USA": ("США", "USA", "EUA", "США", "text30"),
    "ASIA": ("Азия", "Asia", "Ásia", "Азія", "text30"),
    "Back": ("Назад", "Back", "Voltar", "Назад"),
    "Join": ("Войти", "Join", "Entrar", "Увійти"),
    "Cancel": ("Отмена", "Cancel", "Cancelar", "Скасувати"),
    "Leave": ("Покинуть", "Leave", "Sair", "Покинути"),
    # World HUD and the death screen
    "Get out": ("Выйти", "Get out", "Sair", "Вийти", "text30"),
    "Revive": ("Возродиться", "Revive", "Reviver", "Відродитися"),
    "To menu": ("В меню", "To menu", "Ao menu", "До меню"),
    "Look around": ("Осмотреться", "Look around", "Olhar em volta", "Озирнутися", "TextLanguageRich"),
}

# Captions whose scene text is already Russian (the pause panel's).
for _ru, _eng in (("Продолжить", "Continue"), ("Настройки", "Settings"), ("Назад", "Back")):
    CAPTIONS[_ru] = CAPTIONS[_eng]

TEXT_FIELDS = ("textRu", "textEng", "textPor", "textUkr")


def family_of(widget_type, caption):
    row = CAPTIONS[caption]
    family = row[4] if len(row) > 4 else DEFAULT_FAMILY[widget_type]
    if FAMILY_WIDGET[family] != widget_type:
        raise ValueError(f"caption {caption!r}: {family} needs a {FAMILY_WIDGET[family]}, not a {widget_type}")
    return family


def localise(roots):
    """Adds the localised label to every captioned label under `roots`; returns `roots`."""
    for root in roots:
        for obj in root.walk():
            widgets = [c for c in obj.components if c.type in DEFAULT_FAMILY]
            if not widgets or any(c.type in FAMILY_WIDGET for c in obj.components):
                continue
            widget = widgets[0]
            caption = widget.fields.get("text", "")
            if not caption:
                continue  # written by code
            if caption not in CAPTIONS:
                raise ValueError(f"{obj.path()}: caption {caption!r} has no translations in captions.py")
            family = family_of(widget.type, caption)
            if built(family):
                obj.add(family, **dict(zip(TEXT_FIELDS, CAPTIONS[caption][:4])))
    return roots
