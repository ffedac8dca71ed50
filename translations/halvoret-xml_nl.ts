<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="nl_NL" sourcelanguage="en_GB">
<context>
    <name>hx::Accessibility</name>
    <message>
        <source>%1 column headers</source>
        <translation>%1 kolomkoppen</translation>
    </message>
    <message>
        <source>%1 row headers</source>
        <translation>%1 rijkoppen</translation>
    </message>
    <message>
        <source>%1 menu</source>
        <translation>%1-menu</translation>
    </message>
</context>
<context>
    <name>hx::Catalogue</name>
    <message>
        <source>Objects</source>
        <translation>Objecten</translation>
    </message>
    <message>
        <source>Default library objects</source>
        <translation>Standaardbibliotheekobjecten</translation>
    </message>
    <message>
        <source>Effects</source>
        <translation>Effecten</translation>
    </message>
    <message>
        <source>User library objects</source>
        <translation>Objecten uit eigen bibliotheken</translation>
    </message>
    <message>
        <source>MDL objects</source>
        <translation>MDL-objecten</translation>
    </message>
    <message>
        <source>Generic building</source>
        <translation>Generiek gebouw</translation>
    </message>
    <message>
        <source>Misc</source>
        <translation>Overig</translation>
    </message>
    <message>
        <source>Rectangular building</source>
        <translation>Rechthoekig gebouw</translation>
    </message>
    <message>
        <source>Pyramidal building</source>
        <translation>Piramidevormig gebouw</translation>
    </message>
    <message>
        <source>MultiSided building</source>
        <translation>Veelhoekig gebouw</translation>
    </message>
    <message>
        <source>Fuel trigger</source>
        <translation>Brandstoftrigger</translation>
    </message>
    <message>
        <source>%1 catalogue entries left out: their keys are listed already</source>
        <translation>%1 catalogusitems weggelaten: hun sleutels staan al in de lijst</translation>
    </message>
    <message>
        <source>Failed to load generic.xml file</source>
        <translation>Het bestand generic.xml kon niet worden geladen</translation>
    </message>
    <message>
        <source>FS path not found, please check your config.xml file</source>
        <translation>Het FS-pad is niet gevonden, controleer het bestand config.xml</translation>
    </message>
    <message>
        <source>Please select a valid user library file</source>
        <translation>Kies een geldig bibliotheekbestand</translation>
    </message>
    <message>
        <source>Key is not unique in collection: %1</source>
        <translation>Sleutel komt al voor in de verzameling: %1</translation>
    </message>
    <message>
        <source>Invalid use of Null: %1</source>
        <translation>Ongeldig gebruik van Null: %1</translation>
    </message>
    <message>
        <source>%1 element without %2 attribute</source>
        <translation>%1-element zonder attribuut %2</translation>
    </message>
    <message>
        <source>%1 added as user library</source>
        <translation>%1 toegevoegd als eigen bibliotheek</translation>
    </message>
    <message>
        <source>Select Tarvex XML file</source>
        <translation>Tarvex-XML-bestand kiezen</translation>
    </message>
    <message>
        <source>%1 added as Tarvex library</source>
        <translation>%1 toegevoegd als Tarvex-bibliotheek</translation>
    </message>
    <message>
        <source>Select MDL file</source>
        <translation>MDL-bestand kiezen</translation>
    </message>
    <message>
        <source>MDL file (*.mdl)|*.mdl|</source>
        <translation>MDL-bestand (*.mdl)|*.mdl|</translation>
    </message>
    <message>
        <source>%1 already in XML file</source>
        <translation>%1 staat al in het XML-bestand</translation>
    </message>
    <message>
        <source>%1 added as local MDL object</source>
        <translation>%1 toegevoegd als lokaal MDL-object</translation>
    </message>
    <message>
        <source>All MDL object in %1 added</source>
        <translation>Alle MDL-objecten in %1 toegevoegd</translation>
    </message>
    <message>
        <source>This will remove the user object and all instances placed of it, do you want to continue?</source>
        <translation>Hiermee worden het eigen object en alle geplaatste exemplaren ervan verwijderd. Wilt u doorgaan?</translation>
    </message>
    <message>
        <source>Halvoret XML warning</source>
        <translation>Halvoret XML-waarschuwing</translation>
    </message>
    <message>
        <source>Local MDL object %1 removed</source>
        <translation>Lokaal MDL-object %1 verwijderd</translation>
    </message>
</context>
<context>
    <name>hx::CatalogueWindow</name>
    <message>
        <source>Search name or GUID</source>
        <translation>Zoek op naam of GUID</translation>
    </message>
</context>
<context>
    <name>hx::Cli</name>
    <message>
        <source>%1: no such file</source>
        <translation>%1: bestand bestaat niet</translation>
    </message>
    <message>
        <source>--format is csv or json, not %1</source>
        <translation>--format is csv of json, niet %1</translation>
    </message>
    <message>
        <source>list takes one FILE</source>
        <translation>list neemt één FILE</translation>
    </message>
    <message>
        <source>format takes one FILE</source>
        <translation>format neemt één FILE</translation>
    </message>
    <message>
        <source>--format is text or json, not %1</source>
        <translation>--format is text of json, niet %1</translation>
    </message>
    <message>
        <source>check takes one FILE</source>
        <translation>check neemt één FILE</translation>
    </message>
    <message>
        <source>PROJ cannot convert EPSG:28992: %1</source>
        <translation>PROJ kan EPSG:28992 niet omrekenen: %1</translation>
    </message>
    <message>
        <source>PROJ could not convert %1 %2</source>
        <translation>PROJ kon %1 %2 niet omrekenen</translation>
    </message>
    <message>
        <source>X and Y must be numbers: %1</source>
        <translation>X en Y moeten getallen zijn: %1</translation>
    </message>
    <message>
        <source>rd2wgs takes X and Y, or pairs on standard input</source>
        <translation>rd2wgs neemt X en Y, of paren via standaardinvoer</translation>
    </message>
    <message>
        <source>line %1 is not two numbers: %2</source>
        <translation>regel %1 bevat geen twee getallen: %2</translation>
    </message>
    <message>
        <source>export-shp takes FILE and OUT.shp</source>
        <translation>export-shp neemt FILE en OUT.shp</translation>
    </message>
    <message>
        <source>--crs %1: PROJ does not know this reference system</source>
        <translation>--crs %1: PROJ kent dit referentiesysteem niet</translation>
    </message>
    <message>
        <source>import-shp takes FILE and IN.shp</source>
        <translation>import-shp neemt FILE en IN.shp</translation>
    </message>
    <message>
        <source>%1 points imported</source>
        <translation>%1 punten geïmporteerd</translation>
    </message>
    <message>
        <source>%1 points lie outside the area of use of %2</source>
        <translation>%1 punten liggen buiten het toepassingsgebied van %2</translation>
    </message>
    <message>
        <source>compile takes FILE and OUT.bgl</source>
        <translation>compile neemt FILE en OUT.bgl</translation>
    </message>
    <message>
        <source>%1 was not created</source>
        <translation>%1 is niet gemaakt</translation>
    </message>
    <message>
        <source>%1 is a whole number from %2 to %3</source>
        <translation>%1 is een geheel getal van %2 tot en met %3</translation>
    </message>
    <message>
        <source>render needs --object N and -o OUT.png</source>
        <translation>render heeft --object N en -o OUT.png nodig</translation>
    </message>
    <message>
        <source>--angle is a number of degrees</source>
        <translation>--angle is een aantal graden</translation>
    </message>
    <message>
        <source>render takes one FILE</source>
        <translation>render neemt één FILE</translation>
    </message>
    <message>
        <source>object %1: %2</source>
        <translation>object %1: %2</translation>
    </message>
    <message>
        <source>%1 cannot be written</source>
        <translation>%1 kan niet worden geschreven</translation>
    </message>
    <message>
        <source>The objects of FILE in list order, one record each: index, kind, name, key, lat, lon, heading,
comment and line (of the object&apos;s start tag in FILE). CSV with a header row, or a JSON array.</source>
        <translation>De objecten van FILE in de volgorde van de lijst, één record per object: index, kind, name, key, lat,
lon, heading, comment en line (de regel van de begintag van het object in FILE). CSV met een kopregel,
of een JSON-array.</translation>
    </message>
    <message>
        <source>The checks of the Problems window, one line per problem:
FILE:LINE: error|warning CODE: message [object N NAME], LINE the line of the attribute at fault
(else of its element) in FILE, N the list&apos;s index. Fails (status 1) when any error is found.</source>
        <translation>De controles van het venster Problemen, één regel per probleem:
FILE:LINE: error|warning CODE: melding [object N NAAM], LINE de regel van het foute attribuut
(anders van zijn element) in FILE, N de index in de lijst. Mislukt (status 1) zodra er een fout is.</translation>
    </message>
    <message>
        <source>Saves FILE as the editor saves it (one tag per line, its encoding and byte-order mark kept),
in place or into OUT, replacing the file in one step.</source>
        <translation>Slaat FILE op zoals de editor dat doet (één tag per regel, codering en byte-order mark blijven),
op dezelfde plaats of in OUT, en vervangt het bestand in één stap.</translation>
    </message>
    <message>
        <source>Every placed object of FILE as a point of OUT.shp, with OUT.shx, OUT.dbf and OUT.prj (WGS 84),
as File &gt; Export as SHP file.</source>
        <translation>Elk geplaatst object van FILE als punt van OUT.shp, met OUT.shx, OUT.dbf en OUT.prj (WGS 84),
zoals Bestand &gt; Exporteren als SHP-bestand.</translation>
    </message>
    <message>
        <source>One object per point of IN.shp, whose Text field holds a catalogue key, added as Edit &gt; Import SHP
points adds them (heading 0), and the result written to OUT or back to FILE. This build reads the
points in the reference system --crs names (EPSG:NNNN, or RD for the RD formula), else the one of
IN.prj, else RD by the formula.</source>
        <translation>Eén object per punt van IN.shp, waarvan het veld Text een catalogussleutel bevat, toegevoegd zoals
Bewerken &gt; SHP-punten importeren dat doet (heading 0), en het resultaat geschreven naar OUT of terug
naar FILE. De punten worden gelezen in het referentiesysteem dat --crs noemt (EPSG:NNNN, of RD voor
de RD-formule), anders dat van IN.prj, anders RD volgens de formule.</translation>
    </message>
    <message>
        <source>Dutch RD coordinates to latitude and longitude (15 significant digits) by the RD formula.
Without X and Y, reads one pair a line from standard input, separated by blanks or a comma.
--precise converts with PROJ (EPSG:28992, through the RDNAPTRANS grid where PROJ has it; the
transformation used is named on stderr).</source>
        <translation>RD-coördinaten naar breedte- en lengtegraad (15 significante cijfers) volgens de RD-formule.
Zonder X en Y wordt één paar per regel van de standaardinvoer gelezen, gescheiden door spaties of een komma.
--precise rekent om met PROJ (EPSG:28992, via het RDNAPTRANS-grid als PROJ dat heeft; de gebruikte
transformatie staat op stderr).</translation>
    </message>
    <message>
        <source>Compiles FILE as File &gt; Compile BGL does, with the compiler&apos;s output on stdout;
succeeds only when OUT.bgl was created. A file with errors (those of check) is not
compiled: they are listed on stderr and the status is 1; --force compiles it all the same.</source>
        <translation>Compileert FILE zoals Bestand &gt; BGL compileren dat doet, met de uitvoer van de compiler op stdout;
slaagt alleen als OUT.bgl is gemaakt. Een bestand met fouten (die van check) wordt niet
gecompileerd: ze staan op stderr en de afsluitstatus is 1; met --force wordt het toch gecompileerd.</translation>
    </message>
    <message>
        <source>%1 has 1 error: not compiled (--force compiles it all the same)</source>
        <translation>%1 heeft 1 fout: niet gecompileerd (--force compileert het toch)</translation>
    </message>
    <message>
        <source>%1 has %2 errors: not compiled (--force compiles it all the same)</source>
        <translation>%1 heeft %2 fouten: niet gecompileerd (--force compileert het toch)</translation>
    </message>
    <message>
        <source>The preview of object N (the list&apos;s index): a generic building rendered lit with the simulator&apos;s
textures and turned by DEG degrees, or the picture of a library object or effect, as a PNG of
PX by PX pixels (default 256). A building needs OpenGL; without it the command says so.</source>
        <translation>Het voorbeeld van object N (de index in de lijst): een generiek gebouw, belicht getekend met de texturen
van de simulator en DEG graden gedraaid, of de afbeelding van een bibliotheekobject of effect, als PNG
van PX bij PX pixels (standaard 256). Een gebouw heeft OpenGL nodig; zonder OpenGL meldt de opdracht dat.</translation>
    </message>
    <message>
        <source>Usage: halvoret-xml-cli COMMAND [options] [--app-folder DIR]

The steps of Halvoret XML without a window. Commands:
</source>
        <translation>Gebruik: halvoret-xml-cli COMMAND [opties] [--app-folder DIR]

De stappen van Halvoret XML zonder venster. Opdrachten:
</translation>
    </message>
    <message>
        <source>
--app-folder DIR  the folder whose config.xml, generic.xml, libraries and effects give the
                  catalogue (default: the executable&apos;s, as the editor)
COMMAND --help    what a command does
--version         the version

Exit status: 0 success, 1 problems found or the work failed, 2 unusable arguments or input.
</source>
        <translation>
--app-folder DIR  de map waarvan config.xml, generic.xml, bibliotheken en effecten de catalogus
                  vormen (standaard: die van het programma, zoals bij de editor)
COMMAND --help    wat een opdracht doet
--version         de versie

Afsluitstatus: 0 gelukt, 1 problemen gevonden of het werk mislukt, 2 onbruikbare argumenten of invoer.
</translation>
    </message>
    <message>
        <source>unknown command %1 (see --help)</source>
        <translation>onbekende opdracht %1 (zie --help)</translation>
    </message>
    <message>
        <source>Usage: %1</source>
        <translation>Gebruik: %1</translation>
    </message>
    <message>
        <source>%1 (see %2 --help)</source>
        <translation>%1 (zie %2 --help)</translation>
    </message>
    <message>
        <source>the app folder cannot be made ready: %1</source>
        <translation>de programmamap kan niet worden klaargemaakt: %1</translation>
    </message>
    <message>
        <source>unknown option %1</source>
        <translation>onbekende optie %1</translation>
    </message>
    <message>
        <source>%1 needs a value</source>
        <translation>%1 heeft een waarde nodig</translation>
    </message>
    <message>
        <source>importing point %1 of %2</source>
        <translation>punt %1 van %2 importeren</translation>
    </message>
    <message>
        <source>the results could not be written: %1</source>
        <translation>de resultaten konden niet worden geschreven: %1</translation>
    </message>
    <message>
        <source>%1: not a file</source>
        <translation>%1: geen bestand</translation>
    </message>
</context>
<context>
    <name>hx::CommandLine</name>
    <message>
        <source>Folder holding config.xml, generic.xml and pics.</source>
        <translation>Map met config.xml, generic.xml en pics.</translation>
    </message>
    <message>
        <source>Editor for scenery placement XML files</source>
        <translation>Editor voor XML-plaatsingsbestanden van scenery</translation>
    </message>
    <message>
        <source>Placement file to open.</source>
        <translation>Te openen plaatsingsbestand.</translation>
    </message>
</context>
<context>
    <name>hx::Compile</name>
    <message>
        <source>Cannot delete %1: %2</source>
        <translation>Kan %1 niet verwijderen: %2</translation>
    </message>
    <message>
        <source>%1 was found, but wine is not on the search path (PATH) to run it</source>
        <translation>%1 is gevonden, maar wine staat niet in het zoekpad (PATH) om het uit te voeren</translation>
    </message>
    <message>
        <source>bglcomp was not found: neither in %1 nor on the search path (PATH)</source>
        <translation>bglcomp is niet gevonden: niet in %1 en niet in het zoekpad (PATH)</translation>
    </message>
    <message>
        <source>Generate BGL file</source>
        <translation>BGL-bestand maken</translation>
    </message>
    <message>
        <source>BGL file (*.bgl)|*.bgl|</source>
        <translation>BGL-bestand (*.bgl)|*.bgl|</translation>
    </message>
    <message>
        <source>The file has 1 error. Compile anyway?</source>
        <translation>Het bestand bevat 1 fout. Toch compileren?</translation>
    </message>
    <message>
        <source>The file has %1 errors. Compile anyway?</source>
        <translation>Het bestand bevat %1 fouten. Toch compileren?</translation>
    </message>
    <message>
        <source>Cannot move %1 to %2: %3</source>
        <translation>Kan %1 niet verplaatsen naar %2: %3</translation>
    </message>
    <message>
        <source>Command Line empty</source>
        <translation>Opdrachtregel is leeg</translation>
    </message>
    <message>
        <source>File or command not found</source>
        <translation>Bestand of opdracht niet gevonden</translation>
    </message>
    <message>
        <source>CreatePipe failed. Error: %1</source>
        <translation>CreatePipe mislukt. Fout: %1</translation>
    </message>
    <message>
        <source>compile.xml line %1: %2</source>
        <translation>compile.xml regel %1: %2</translation>
    </message>
    <message>
        <source>… earlier lines dropped (%1 lines, %2 MB)</source>
        <translation>… eerdere regels weggelaten (%1 regels, %2 MB)</translation>
    </message>
</context>
<context>
    <name>hx::Errors</name>
    <message>
        <source>Out of memory</source>
        <translation>Onvoldoende geheugen</translation>
    </message>
    <message>
        <source>Unknown failure</source>
        <translation>Onbekende fout</translation>
    </message>
    <message>
        <source>Error %1 (%2) in procedure %3 of Form %4</source>
        <translation>Fout %1 (%2) in procedure %3 van venster %4</translation>
    </message>
    <message>
        <source>Error %1 (%2)</source>
        <translation>Fout %1 (%2)</translation>
    </message>
    <message>
        <source>Invalid property value</source>
        <translation>Ongeldige waarde voor de eigenschap</translation>
    </message>
    <message>
        <source>Subscript out of range</source>
        <translation>Index buiten het bereik</translation>
    </message>
</context>
<context>
    <name>hx::Files</name>
    <message>
        <source>Unknown error</source>
        <translation>Onbekende fout</translation>
    </message>
    <message>
        <source>Cannot write %1: %2</source>
        <translation>Kan %1 niet schrijven: %2</translation>
    </message>
    <message>
        <source>Choose a directory from the list.</source>
        <translation>Kies een map uit de lijst.</translation>
    </message>
    <message>
        <source>%1: cannot be created</source>
        <translation>%1: kan niet worden aangemaakt</translation>
    </message>
    <message>
        <source>The encoding &quot;%1&quot; that the file declares is not known</source>
        <translation>De codering &quot;%1&quot; die het bestand opgeeft is onbekend</translation>
    </message>
    <message>
        <source>The file holds bytes that are no characters of its encoding &quot;%1&quot;</source>
        <translation>Het bestand bevat bytes die geen tekens zijn in de codering &quot;%1&quot;</translation>
    </message>
    <message>
        <source>No document element found</source>
        <translation>Geen documentelement gevonden</translation>
    </message>
    <message>
        <source>The file refers to the entity &amp;%1; of its own DOCTYPE, which this editor cannot write back as it stands</source>
        <translation>Het bestand verwijst naar de entiteit &amp;%1; uit zijn eigen DOCTYPE, die deze editor niet ongewijzigd kan terugschrijven</translation>
    </message>
    <message>
        <source>Cannot read %1: %2</source>
        <translation>Kan %1 niet lezen: %2</translation>
    </message>
    <message>
        <source>config.xml is not UTF-8 and declares no other encoding</source>
        <translation>config.xml is geen UTF-8 en geeft geen andere codering op</translation>
    </message>
    <message>
        <source>XML file (*.xml)|*.xml|</source>
        <translation>XML-bestand (*.xml)|*.xml|</translation>
    </message>
    <message>
        <source>Select XML file</source>
        <translation>XML-bestand kiezen</translation>
    </message>
    <message>
        <source>%1 created</source>
        <translation>%1 aangemaakt</translation>
    </message>
    <message>
        <source>%1 not created</source>
        <translation>%1 niet aangemaakt</translation>
    </message>
    <message>
        <source>File already exists. Are you sure you want to overwrite it?</source>
        <translation>Het bestand bestaat al. Weet u zeker dat u het wilt overschrijven?</translation>
    </message>
    <message>
        <source>New XML file</source>
        <translation>Nieuw XML-bestand</translation>
    </message>
    <message>
        <source>%1 saved</source>
        <translation>%1 opgeslagen</translation>
    </message>
    <message>
        <source>%1 was saved, but %2 character(s) in comments or names cannot be written in the file&apos;s encoding and were saved as &quot;?&quot;.</source>
        <translation>%1 is opgeslagen, maar %2 teken(s) in opmerkingen of namen kunnen niet in de codering van het bestand worden geschreven en zijn als &quot;?&quot; opgeslagen.</translation>
    </message>
    <message>
        <source>Save XML file as</source>
        <translation>XML-bestand opslaan als</translation>
    </message>
    <message>
        <source> (line %1, column %2)</source>
        <translation> (regel %1, kolom %2)</translation>
    </message>
    <message>
        <source>Could not load %1: %2%3</source>
        <translation>Kan %1 niet laden: %2%3</translation>
    </message>
    <message>
        <source>%1 loaded</source>
        <translation>%1 geladen</translation>
    </message>
    <message>
        <source>%1 was changed by another program since it was opened or saved here. Do you want to save over those changes?</source>
        <translation>%1 is door een ander programma gewijzigd sinds het hier werd geopend of opgeslagen. Wilt u over die wijzigingen heen opslaan?</translation>
    </message>
    <message>
        <source>%1: cannot be copied (%2)</source>
        <translation>%1: kan niet worden gekopieerd (%2)</translation>
    </message>
</context>
<context>
    <name>hx::FindBar</name>
    <message>
        <source>Name, GUID, comment or kind</source>
        <translation>Naam, GUID, commentaar of soort</translation>
    </message>
    <message>
        <source>&amp;Find:</source>
        <translation>&amp;Zoeken:</translation>
    </message>
    <message>
        <source>&amp;Previous</source>
        <translation>&amp;Vorige</translation>
    </message>
    <message>
        <source>&amp;Next</source>
        <translation>V&amp;olgende</translation>
    </message>
    <message>
        <source>Select &amp;all matches</source>
        <translation>&amp;Alle treffers selecteren</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Sluiten</translation>
    </message>
</context>
<context>
    <name>hx::Geo</name>
    <message>
        <source>PROJ cannot read it</source>
        <translation>PROJ kan het niet lezen</translation>
    </message>
    <message>
        <source>it is not a coordinate reference system</source>
        <translation>het is geen coördinaatreferentiesysteem</translation>
    </message>
    <message>
        <source>PROJ knows no way from it to WGS 84</source>
        <translation>PROJ kent geen omrekening ervan naar WGS 84</translation>
    </message>
    <message>
        <source>PROJ cannot order its axes</source>
        <translation>PROJ kan de assen niet ordenen</translation>
    </message>
    <message>
        <source>%1, with the RDNAPTRANS grid</source>
        <translation>%1, met het RDNAPTRANS-grid</translation>
    </message>
    <message>
        <source>%1, a Helmert transformation (no grid)</source>
        <translation>%1, een Helmert-transformatie (geen grid)</translation>
    </message>
    <message>
        <source>Import SHP</source>
        <translation>SHP importeren</translation>
    </message>
    <message>
        <source>%1 has no .prj file naming its reference system.
Reference system of its points (%2, or an EPSG code):</source>
        <translation>%1 heeft geen .prj-bestand dat het referentiesysteem noemt.
Referentiesysteem van de punten (%2, of een EPSG-code):</translation>
    </message>
    <message>
        <source> The point before it was added.</source>
        <translation> Het punt ervoor is toegevoegd.</translation>
    </message>
    <message>
        <source> The %1 points before it were added.</source>
        <translation> De %1 punten ervoor zijn toegevoegd.</translation>
    </message>
    <message>
        <source>%1 points imported from %2</source>
        <translation>%1 punten geïmporteerd uit %2</translation>
    </message>
    <message>
        <source>; 1 lies outside its area of use</source>
        <translation>; 1 ligt buiten het toepassingsgebied</translation>
    </message>
    <message>
        <source>; %1 lie outside its area of use</source>
        <translation>; %1 liggen buiten het toepassingsgebied</translation>
    </message>
    <message>
        <source>This shapefile does not contain points and can thus not be read</source>
        <translation>Dit shapebestand bevat geen punten en kan daarom niet worden gelezen</translation>
    </message>
    <message>
        <source>The DBase file does not contain a field named Text containing the GUIDs</source>
        <translation>Het DBase-bestand heeft geen veld Text met de GUID&apos;s</translation>
    </message>
    <message>
        <source>cannot convert RD: %1</source>
        <translation>kan RD niet omrekenen: %1</translation>
    </message>
    <message>
        <source> PROJ cannot convert this position.</source>
        <translation> PROJ kan deze positie niet omrekenen.</translation>
    </message>
    <message>
        <source> The formula cannot convert this position.</source>
        <translation> De formule kan deze positie niet omrekenen.</translation>
    </message>
    <message>
        <source> Formula and PROJ differ by %1 m.</source>
        <translation> Formule en PROJ verschillen %1 m.</translation>
    </message>
    <message>
        <source>Min &quot;%1&quot; and Max &quot;%2&quot; are not numbers.</source>
        <translation>Min &quot;%1&quot; en Max &quot;%2&quot; zijn geen getallen.</translation>
    </message>
    <message>
        <source>Min &quot;%1&quot; is not a number.</source>
        <translation>Min &quot;%1&quot; is geen getal.</translation>
    </message>
    <message>
        <source>Max &quot;%1&quot; is not a number.</source>
        <translation>Max &quot;%1&quot; is geen getal.</translation>
    </message>
    <message>
        <source>The reference system file %1 could not be written: %2</source>
        <translation>Het bestand %1 met het referentiesysteem kon niet worden geschreven: %2</translation>
    </message>
    <message>
        <source>The shapefile %1 could not be created.</source>
        <translation>Het shapebestand %1 kon niet worden aangemaakt.</translation>
    </message>
    <message>
        <source>The DBase table of %1 could not be created.</source>
        <translation>De DBase-tabel van %1 kon niet worden aangemaakt.</translation>
    </message>
    <message>
        <source>The field %1 could not be added to the DBase table of %2.</source>
        <translation>Het veld %1 kon niet worden toegevoegd aan de DBase-tabel van %2.</translation>
    </message>
    <message>
        <source>Point %1 could not be written to %2.</source>
        <translation>Punt %1 kon niet naar %2 worden geschreven.</translation>
    </message>
    <message>
        <source>Record %1 could not be written to the DBase table of %2.</source>
        <translation>Record %1 kon niet naar de DBase-tabel van %2 worden geschreven.</translation>
    </message>
    <message>
        <source>The shapefile %1 could not be written: %2</source>
        <translation>Het shapebestand %1 kon niet worden geschreven: %2</translation>
    </message>
    <message>
        <source>The shapefile %1 could not be opened.</source>
        <translation>Het shapebestand %1 kon niet worden geopend.</translation>
    </message>
    <message>
        <source>The DBase table of %1 could not be opened.</source>
        <translation>De DBase-tabel van %1 kon niet worden geopend.</translation>
    </message>
    <message>
        <source>Point %1 of the shapefile %2 could not be read.</source>
        <translation>Punt %1 van het shapebestand %2 kon niet worden gelezen.</translation>
    </message>
    <message>
        <source>Record %1 of the DBase table of %2 could not be read.</source>
        <translation>Record %1 van de DBase-tabel van %2 kon niet worden gelezen.</translation>
    </message>
    <message>
        <source>Record %1 of the DBase table of %2 has no catalogue key in its Text field.</source>
        <translation>Record %1 van de DBase-tabel van %2 heeft geen catalogussleutel in het veld Text.</translation>
    </message>
    <message>
        <source>The reference system %1 is unknown: %2. Nothing was imported.</source>
        <translation>Het referentiesysteem %1 is onbekend: %2. Er is niets geïmporteerd.</translation>
    </message>
    <message>
        <source>The reference system file %1 could not be opened: %2. Nothing was imported.</source>
        <translation>Het bestand %1 met het referentiesysteem kon niet worden geopend: %2. Er is niets geïmporteerd.</translation>
    </message>
    <message>
        <source>The reference system in %1 could not be read: %2. Nothing was imported.</source>
        <translation>Het referentiesysteem in %1 kon niet worden gelezen: %2. Er is niets geïmporteerd.</translation>
    </message>
    <message>
        <source>Record %1 of %2 could not be transformed to WGS 84 by PROJ.</source>
        <translation>Record %1 van %2 kon door PROJ niet naar WGS 84 worden omgerekend.</translation>
    </message>
    <message>
        <source>Point %1 of the shapefile %2 is no place on the earth: it converts to latitude %3, longitude %4.</source>
        <translation>Punt %1 van het shapebestand %2 ligt niet op aarde: het wordt breedtegraad %3, lengtegraad %4.</translation>
    </message>
    <message>
        <source>RD (formula)</source>
        <translation>RD (formule)</translation>
    </message>
    <message>
        <source>PROJ: %1.</source>
        <translation>PROJ: %1.</translation>
    </message>
    <message>
        <source>Scale randomized for 1 object</source>
        <translation>Willekeurige schaal gegeven aan 1 object</translation>
    </message>
    <message>
        <source>Scale randomized for %1 objects</source>
        <translation>Willekeurige schaal gegeven aan %1 objecten</translation>
    </message>
    <message>
        <source>SHP file (*.shp)|*.shp|</source>
        <translation>SHP-bestand (*.shp)|*.shp|</translation>
    </message>
    <message>
        <source>Importing points...</source>
        <translation>Punten importeren...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuleren</translation>
    </message>
    <message>
        <source>Export as SHP</source>
        <translation>Exporteren als SHP</translation>
    </message>
    <message>
        <source>%1 objects exported to %2</source>
        <translation>%1 objecten geëxporteerd naar %2</translation>
    </message>
    <message>
        <source>No selected library object to randomize</source>
        <translation>Geen geselecteerd bibliotheekobject om willekeurig te schalen</translation>
    </message>
    <message>
        <source>Min &quot;%1&quot; and Max &quot;%2&quot; must be greater than 0.</source>
        <translation>Min &quot;%1&quot; en Max &quot;%2&quot; moeten groter dan 0 zijn.</translation>
    </message>
    <message>
        <source>Min &quot;%1&quot; must be greater than 0.</source>
        <translation>Min &quot;%1&quot; moet groter dan 0 zijn.</translation>
    </message>
    <message>
        <source>Max &quot;%1&quot; must be greater than 0.</source>
        <translation>Max &quot;%1&quot; moet groter dan 0 zijn.</translation>
    </message>
</context>
<context>
    <name>hx::Map</name>
    <message>
        <source>%1 does not hold a coordinate system</source>
        <translation>%1 bevat geen coördinatenstelsel</translation>
    </message>
    <message>
        <source>Building overviews of %1</source>
        <translation>Overzichten van %1 opbouwen</translation>
    </message>
    <message>
        <source>No overviews for %1 (%2): run gdaladdo on it for smooth panning</source>
        <translation>Geen overzichten voor %1 (%2): voer gdaladdo erop uit om soepel te kunnen schuiven</translation>
    </message>
    <message>
        <source>cannot write beside it</source>
        <translation>kan er niet naast schrijven</translation>
    </message>
    <message>
        <source>it is not georeferenced (no world file)</source>
        <translation>het is niet gegeorefereerd (geen world-bestand)</translation>
    </message>
    <message>
        <source>it has no coordinate system (put a .prj beside it)</source>
        <translation>het heeft geen coördinatenstelsel (zet er een .prj naast)</translation>
    </message>
    <message>
        <source>it cannot be reprojected</source>
        <translation>het kan niet worden herprojecteerd</translation>
    </message>
    <message>
        <source>layer %1 has no coordinate system</source>
        <translation>laag %1 heeft geen coördinatenstelsel</translation>
    </message>
    <message>
        <source>its coordinate system cannot be converted</source>
        <translation>het coördinatenstelsel kan niet worden omgerekend</translation>
    </message>
    <message>
        <source>it holds no points, lines or polygons</source>
        <translation>het bevat geen punten, lijnen of vlakken</translation>
    </message>
    <message>
        <source>GDAL cannot open it</source>
        <translation>GDAL kan het niet openen</translation>
    </message>
    <message>
        <source>it holds neither a raster nor a vector layer</source>
        <translation>het bevat geen rasterlaag en geen vectorlaag</translation>
    </message>
    <message>
        <source>The map layer %1 cannot be read: %2</source>
        <translation>De kaartlaag %1 kan niet worden gelezen: %2</translation>
    </message>
    <message>
        <source>%1 (unreadable)</source>
        <translation>%1 (onleesbaar)</translation>
    </message>
    <message>
        <source>%1 km</source>
        <translation>%1 km</translation>
    </message>
    <message>
        <source>%1 m</source>
        <translation>%1 m</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Dekking</translation>
    </message>
    <message>
        <source>Add map layer</source>
        <translation>Kaartlaag toevoegen</translation>
    </message>
    <message>
        <source>Map layers (*.tif;*.tiff;*.png;*.jpg;*.jpeg;*.shp;*.gpkg;*.geojson;*.json;*.kml)|*.tif;*.tiff;*.png;*.jpg;*.jpeg;*.shp;*.gpkg;*.geojson;*.json;*.kml|All files (*.*)|*.*|</source>
        <translation>Kaartlagen (*.tif;*.tiff;*.png;*.jpg;*.jpeg;*.shp;*.gpkg;*.geojson;*.json;*.kml)|*.tif;*.tiff;*.png;*.jpg;*.jpeg;*.shp;*.gpkg;*.geojson;*.json;*.kml|Alle bestanden (*.*)|*.*|</translation>
    </message>
    <message>
        <source>lat %1  lon %2</source>
        <translation>lat %1  lon %2</translation>
    </message>
</context>
<context>
    <name>hx::MenuTree</name>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Bestand</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>Be&amp;werken</translation>
    </message>
    <message>
        <source>&amp;Objects</source>
        <translation>&amp;Objecten</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>Beel&amp;d</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>XMLList menu</source>
        <translation>XMLList-menu</translation>
    </message>
    <message>
        <source>&amp;New XML...</source>
        <translation>&amp;Nieuw XML-bestand...</translation>
    </message>
    <message>
        <source>&amp;Open XML...</source>
        <translation>XML-bestand &amp;openen...</translation>
    </message>
    <message>
        <source>&amp;Save XML</source>
        <translation>XML-bestand op&amp;slaan</translation>
    </message>
    <message>
        <source>Save XML &amp;As...</source>
        <translation>XML-bestand opslaan a&amp;ls...</translation>
    </message>
    <message>
        <source>Compile &amp;BGL...</source>
        <translation>&amp;BGL compileren...</translation>
    </message>
    <message>
        <source>Export as SHP file</source>
        <translation>Exporteren als SHP-bestand</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>&amp;Afsluiten</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Ongedaan maken</translation>
    </message>
    <message>
        <source>Scale &amp;randomizer...</source>
        <translation>Schaal wille&amp;keurig...</translation>
    </message>
    <message>
        <source>&amp;Coordinate conversion...</source>
        <translation>&amp;Coördinaten omrekenen...</translation>
    </message>
    <message>
        <source>Import &amp;SHP points (RD coordinates)...</source>
        <translation>&amp;SHP-punten importeren (RD-coördinaten)...</translation>
    </message>
    <message>
        <source>&amp;Find...</source>
        <translation>&amp;Zoeken...</translation>
    </message>
    <message>
        <source>Find &amp;next</source>
        <translation>Vol&amp;gende zoeken</translation>
    </message>
    <message>
        <source>Find pre&amp;vious</source>
        <translation>Vo&amp;rige zoeken</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>K&amp;nippen</translation>
    </message>
    <message>
        <source>C&amp;opy</source>
        <translation>Ko&amp;piëren</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>P&amp;lakken</translation>
    </message>
    <message>
        <source>Paste at &amp;aircraft</source>
        <translation>Plakken bij &amp;vliegtuig</translation>
    </message>
    <message>
        <source>&amp;Duplicate</source>
        <translation>&amp;Dupliceren</translation>
    </message>
    <message>
        <source>Map menu</source>
        <translation>Kaartmenu</translation>
    </message>
    <message>
        <source>Paste &amp;here</source>
        <translation>&amp;Hier plakken</translation>
    </message>
    <message>
        <source>Add new &amp;object before selected</source>
        <translation>Nieuw &amp;object vóór het geselecteerde toevoegen</translation>
    </message>
    <message>
        <source>Add new object at &amp;end of list</source>
        <translation>Nieuw object aan het &amp;eind van de lijst toevoegen</translation>
    </message>
    <message>
        <source>&amp;Update selected object</source>
        <translation>&amp;Geselecteerd object bijwerken</translation>
    </message>
    <message>
        <source>Replace all &amp;instances...</source>
        <translation>Alle e&amp;xemplaren vervangen...</translation>
    </message>
    <message>
        <source>&amp;Select all instances</source>
        <translation>Alle exemplaren &amp;selecteren</translation>
    </message>
    <message>
        <source>Add user &amp;library...</source>
        <translation>Eigen &amp;bibliotheek toevoegen...</translation>
    </message>
    <message>
        <source>Add T&amp;arvex library...</source>
        <translation>T&amp;arvex-bibliotheek toevoegen...</translation>
    </message>
    <message>
        <source>Add local &amp;MDL...</source>
        <translation>Lokaal &amp;MDL toevoegen...</translation>
    </message>
    <message>
        <source>&amp;Remove local MDL</source>
        <translation>Lokaal MDL &amp;verwijderen</translation>
    </message>
    <message>
        <source>Mass add MDL &amp;folder...</source>
        <translation>Hele MDL-ma&amp;p toevoegen...</translation>
    </message>
    <message>
        <source>Rescan object &amp;tree</source>
        <translation>Objectboom opnieuw &amp;inlezen</translation>
    </message>
    <message>
        <source>Object tree</source>
        <translation>Objectboom</translation>
    </message>
    <message>
        <source>Object properties</source>
        <translation>Objecteigenschappen</translation>
    </message>
    <message>
        <source>Preview window</source>
        <translation>Voorbeeldvenster</translation>
    </message>
    <message>
        <source>Map</source>
        <translation>Kaart</translation>
    </message>
    <message>
        <source>Problems</source>
        <translation>Problemen</translation>
    </message>
    <message>
        <source>&amp;About Halvoret XML...</source>
        <translation>&amp;Over Halvoret XML...</translation>
    </message>
    <message>
        <source>Remove object</source>
        <translation>Object verwijderen</translation>
    </message>
    <message>
        <source>Move upwards</source>
        <translation>Omhoog verplaatsen</translation>
    </message>
    <message>
        <source>Move downwards</source>
        <translation>Omlaag verplaatsen</translation>
    </message>
    <message>
        <source>&amp;Map</source>
        <translation>&amp;Kaart</translation>
    </message>
    <message>
        <source>&amp;Add layer...</source>
        <translation>Laag &amp;toevoegen...</translation>
    </message>
    <message>
        <source>&amp;Remove layer</source>
        <translation>Laag &amp;verwijderen</translation>
    </message>
</context>
<context>
    <name>hx::Messages</name>
    <message>
        <source>Do you want to save your current XML file first?</source>
        <translation>Wilt u het huidige XML-bestand eerst opslaan?</translation>
    </message>
    <message>
        <source>Do you want to save the currently open XML file?</source>
        <translation>Wilt u het geopende XML-bestand opslaan?</translation>
    </message>
    <message>
        <source>About Halvoret XML</source>
        <translation>Over Halvoret XML</translation>
    </message>
    <message>
        <source>Halvoret XML %1

An editor for the placement files of flight-simulator scenery.

Licence: GNU General Public License, version 3 or later.

Libraries:
%2</source>
        <translation>Halvoret XML %1

Een editor voor de plaatsingsbestanden van scenery voor vluchtsimulators.

Licentie: GNU General Public License, versie 3 of later.

Bibliotheken:
%2</translation>
    </message>
    <message>
        <source>Halvoret XML error</source>
        <translation>Halvoret XML-fout</translation>
    </message>
    <message>
        <source>Failed to load config.xml file, please remove the current config.xml and restart Halvoret XML</source>
        <translation>Het bestand config.xml kon niet worden geladen. Verwijder het huidige config.xml en start Halvoret XML opnieuw</translation>
    </message>
    <message>
        <source>config.xml cannot be created in %1 (%2). Halvoret XML needs an app folder it can write to.</source>
        <translation>config.xml kan niet worden aangemaakt in %1 (%2). Halvoret XML heeft een programmamap nodig waarin het kan schrijven.</translation>
    </message>
    <message>
        <source>The path to Fs2004 could not be read from the registry, please update the config.xml file manual</source>
        <translation>Het pad naar Fs2004 kon niet uit het register worden gelezen. Pas het bestand config.xml met de hand aan</translation>
    </message>
    <message>
        <source>The following runtime files could not be found in your Windows system folder
or in the folder of Halvoret XML. Please download the full installer version
which includes all needed runtime files
</source>
        <translation>De volgende runtimebestanden zijn niet gevonden in uw Windows-systeemmap
of in de map van Halvoret XML. Download de volledige installatieversie,
die alle benodigde runtimebestanden bevat
</translation>
    </message>
    <message>
        <source>Your app folder could not be made ready:
%1</source>
        <translation>Uw programmamap kon niet worden klaargemaakt:
%1</translation>
    </message>
    <message>
        <source>An unexpected runtime error occured. Do you want to save your XML file now?
Halvoret XML will quit now.</source>
        <translation>Er is een onverwachte fout opgetreden. Wilt u uw XML-bestand nu opslaan?
Halvoret XML wordt nu afgesloten.</translation>
    </message>
</context>
<context>
    <name>hx::Objects</name>
    <message>
        <source>1 object copied</source>
        <translation>1 object gekopieerd</translation>
    </message>
    <message>
        <source>%1 objects copied</source>
        <translation>%1 objecten gekopieerd</translation>
    </message>
    <message>
        <source>1 object cut</source>
        <translation>1 object geknipt</translation>
    </message>
    <message>
        <source>%1 objects cut</source>
        <translation>%1 objecten geknipt</translation>
    </message>
    <message>
        <source>1 object pasted</source>
        <translation>1 object geplakt</translation>
    </message>
    <message>
        <source>%1 objects pasted</source>
        <translation>%1 objecten geplakt</translation>
    </message>
    <message>
        <source>1 object duplicated</source>
        <translation>1 object gedupliceerd</translation>
    </message>
    <message>
        <source>%1 objects duplicated</source>
        <translation>%1 objecten gedupliceerd</translation>
    </message>
    <message>
        <source>the clipboard holds no text</source>
        <translation>het klembord bevat geen tekst</translation>
    </message>
    <message>
        <source>, 1 local model added</source>
        <translation>, 1 lokaal model toegevoegd</translation>
    </message>
    <message>
        <source>, %1 local models added</source>
        <translation>, %1 lokale modellen toegevoegd</translation>
    </message>
    <message>
        <source> (%1 under a new GUID: the file holds another model under its own)</source>
        <translation> (%1 onder een nieuwe GUID: het bestand heeft een ander model onder de eigen GUID)</translation>
    </message>
    <message>
        <source>; %1 other elements left out</source>
        <translation>; %1 andere elementen weggelaten</translation>
    </message>
    <message>
        <source>1 instance</source>
        <translation>1 exemplaar</translation>
    </message>
    <message>
        <source>%1 instances</source>
        <translation>%1 exemplaren</translation>
    </message>
    <message>
        <source>%1 added</source>
        <translation>%1 toegevoegd</translation>
    </message>
    <message>
        <source>%1 objects updated</source>
        <translation>%1 objecten bijgewerkt</translation>
    </message>
    <message>
        <source>%1 objects removed</source>
        <translation>%1 objecten verwijderd</translation>
    </message>
    <message>
        <source>Object %1 removed</source>
        <translation>Object %1 verwijderd</translation>
    </message>
    <message>
        <source>Not moved: no object above it in the same element</source>
        <translation>Niet verplaatst: er staat geen object boven in hetzelfde element</translation>
    </message>
    <message>
        <source>Not moved: no object below it in the same element</source>
        <translation>Niet verplaatst: er staat geen object onder in hetzelfde element</translation>
    </message>
    <message>
        <source>Not moved: no object above them in the same element</source>
        <translation>Niet verplaatst: er staat geen object boven ze in hetzelfde element</translation>
    </message>
    <message>
        <source>Not moved: no object below them in the same element</source>
        <translation>Niet verplaatst: er staat geen object onder ze in hetzelfde element</translation>
    </message>
    <message>
        <source>%1 objects moved</source>
        <translation>%1 objecten verplaatst</translation>
    </message>
    <message>
        <source>Nothing pasted: the simulator link is down</source>
        <translation>Niets geplakt: de verbinding met de simulator is verbroken</translation>
    </message>
    <message>
        <source>Nothing pasted: %1</source>
        <translation>Niets geplakt: %1</translation>
    </message>
    <message>
        <source>Nothing pasted: the clipboard holds no SceneryObject</source>
        <translation>Niets geplakt: het klembord bevat geen SceneryObject</translation>
    </message>
    <message>
        <source>No object holds &quot;%1&quot;</source>
        <translation>Geen object bevat &quot;%1&quot;</translation>
    </message>
    <message>
        <source>Match %1 of %2</source>
        <translation>Treffer %1 van %2</translation>
    </message>
    <message>
        <source>Passed the top of the list, went on from the bottom: %1</source>
        <translation>Begin van de lijst bereikt, verder vanaf het einde: %1</translation>
    </message>
    <message>
        <source>Passed the end of the list, went on from the top: %1</source>
        <translation>Einde van de lijst bereikt, verder vanaf het begin: %1</translation>
    </message>
    <message>
        <source>1 object</source>
        <translation>1 object</translation>
    </message>
    <message>
        <source>%1 objects</source>
        <translation>%1 objecten</translation>
    </message>
    <message>
        <source>Selected %1 holding &quot;%2&quot;</source>
        <translation>%1 met &quot;%2&quot; geselecteerd</translation>
    </message>
    <message>
        <source>No matches</source>
        <translation>Geen treffers</translation>
    </message>
    <message>
        <source>1 match</source>
        <translation>1 treffer</translation>
    </message>
    <message>
        <source>%1 matches</source>
        <translation>%1 treffers</translation>
    </message>
    <message>
        <source>Replace %1 of %2 by %3?</source>
        <translation>%1 van %2 vervangen door %3?</translation>
    </message>
    <message>
        <source>%1 of %2 replaced by %3</source>
        <translation>%1 van %2 vervangen door %3</translation>
    </message>
    <message>
        <source>%1 of %2 selected</source>
        <translation>%1 van %2 geselecteerd</translation>
    </message>
    <message>
        <source>the clipboard holds text outside the XML elements</source>
        <translation>het klembord bevat tekst buiten de XML-elementen</translation>
    </message>
    <message>
        <source>the XML declaration does not stand at the start</source>
        <translation>de XML-declaratie staat niet aan het begin</translation>
    </message>
    <message>
        <source>the clipboard text is no well-formed XML (%1, line %2)</source>
        <translation>de tekst op het klembord is geen goedgevormde XML (%1, regel %2)</translation>
    </message>
    <message>
        <source>the clipboard text is neither UTF-8 nor declares its encoding</source>
        <translation>de tekst op het klembord is geen UTF-8 en geeft ook geen codering op</translation>
    </message>
    <message>
        <source>; 1 other element left out</source>
        <translation>; 1 ander element weggelaten</translation>
    </message>
    <message>
        <source>1 object moved</source>
        <translation>1 object verplaatst</translation>
    </message>
    <message>
        <source>Nothing pasted: the simulator did not answer</source>
        <translation>Niets geplakt: de simulator antwoordde niet</translation>
    </message>
</context>
<context>
    <name>hx::PlacementList</name>
    <message>
        <source>Name</source>
        <translation>Naam</translation>
    </message>
    <message>
        <source>Latitude</source>
        <translation>Breedtegraad</translation>
    </message>
    <message>
        <source>Longitude</source>
        <translation>Lengtegraad</translation>
    </message>
    <message>
        <source>Comment</source>
        <translation>Opmerking</translation>
    </message>
</context>
<context>
    <name>hx::Preview</name>
    <message>
        <source>not a bitmap</source>
        <translation>geen bitmap</translation>
    </message>
    <message>
        <source>the header size %1 does not fit the file</source>
        <translation>de headergrootte %1 past niet bij het bestand</translation>
    </message>
    <message>
        <source>the pixel offset %1 lies outside the file</source>
        <translation>de pixelpositie %1 ligt buiten het bestand</translation>
    </message>
    <message>
        <source>a size of %1 by %2 pixels</source>
        <translation>een grootte van %1 bij %2 pixels</translation>
    </message>
    <message>
        <source>the compressed image is cut short</source>
        <translation>de gecomprimeerde afbeelding is afgekapt</translation>
    </message>
    <message>
        <source>the palette does not fit the file</source>
        <translation>het palet past niet in het bestand</translation>
    </message>
    <message>
        <source>the bit fields do not fit the file</source>
        <translation>de bitvelden passen niet in het bestand</translation>
    </message>
    <message>
        <source>compression %1 is not supported</source>
        <translation>compressie %1 wordt niet ondersteund</translation>
    </message>
    <message>
        <source>bit fields on %1 bits per pixel</source>
        <translation>bitvelden bij %1 bits per pixel</translation>
    </message>
    <message>
        <source>%1 bits per pixel is not supported</source>
        <translation>%1 bits per pixel wordt niet ondersteund</translation>
    </message>
    <message>
        <source>the pixels are cut short</source>
        <translation>de pixels zijn afgekapt</translation>
    </message>
    <message>
        <source>No %1 attribute</source>
        <translation>Geen attribuut %1</translation>
    </message>
    <message>
        <source>%1 &quot;%2&quot; is not a number</source>
        <translation>%1 &quot;%2&quot; is geen getal</translation>
    </message>
    <message>
        <source>%1 is out of range</source>
        <translation>%1 valt buiten het bereik</translation>
    </message>
    <message>
        <source>The building has no shape</source>
        <translation>Het gebouw heeft geen vorm</translation>
    </message>
    <message>
        <source>buildingSides %1 is below 3</source>
        <translation>buildingSides %1 is kleiner dan 3</translation>
    </message>
    <message>
        <source>The building height</source>
        <translation>De hoogte van het gebouw</translation>
    </message>
    <message>
        <source>%1 %2 is outside 0 to %3</source>
        <translation>%1 %2 ligt buiten 0 tot %3</translation>
    </message>
    <message>
        <source>%1 %2 is outside 8 to 85</source>
        <translation>%1 %2 ligt buiten 8 tot 85</translation>
    </message>
    <message>
        <source>The walls have no height</source>
        <translation>De muren hebben geen hoogte</translation>
    </message>
    <message>
        <source>The building has no footprint</source>
        <translation>Het gebouw heeft geen grondvlak</translation>
    </message>
    <message>
        <source>A face of the building has no size</source>
        <translation>Een zijvlak van het gebouw heeft geen afmeting</translation>
    </message>
    <message>
        <source>The top of the building has no size</source>
        <translation>De bovenkant van het gebouw heeft geen afmeting</translation>
    </message>
    <message>
        <source>The roof has no size</source>
        <translation>Het dak heeft geen afmeting</translation>
    </message>
    <message>
        <source>These building textures could not be read: all %1 files in %2. Generic buildings are drawn in plain colour.</source>
        <translation>Deze gebouwtexturen konden niet worden gelezen: alle %1 bestanden in %2. Generieke gebouwen worden in een effen kleur getekend.</translation>
    </message>
    <message>
        <source>These building textures could not be read; their faces are drawn in plain colour:

%1</source>
        <translation>Deze gebouwtexturen konden niet worden gelezen; hun vlakken worden in een effen kleur getekend:

%1</translation>
    </message>
    <message>
        <source>there is no picture of %1 in the app folder&apos;s pics</source>
        <translation>er is geen afbeelding van %1 in de map pics van de programmamap</translation>
    </message>
    <message>
        <source>%1 cannot be read as a picture</source>
        <translation>%1 kan niet als afbeelding worden gelezen</translation>
    </message>
    <message>
        <source>no OpenGL context can be made on this display</source>
        <translation>op dit beeldscherm kan geen OpenGL-context worden gemaakt</translation>
    </message>
    <message>
        <source>the OpenGL context cannot draw with the fixed-function pipeline</source>
        <translation>de OpenGL-context kan niet tekenen met de fixed-function-pipeline</translation>
    </message>
    <message>
        <source>the preview shows no picture of this kind of object</source>
        <translation>het voorbeeld toont geen afbeelding van dit soort object</translation>
    </message>
    <message>
        <source>No building to show</source>
        <translation>Geen gebouw om te tonen</translation>
    </message>
    <message>
        <source>Cannot draw: %1</source>
        <translation>Kan niet tekenen: %1</translation>
    </message>
    <message>
        <source>Rotate</source>
        <translation>Draaien</translation>
    </message>
    <message>
        <source>Rotate Preview</source>
        <translation>Voorbeeld draaien</translation>
    </message>
    <message>
        <source>Cannot show %1</source>
        <translation>Kan %1 niet tonen</translation>
    </message>
    <message>
        <source>Could not initialize OpenGL, dynamic preview will not work</source>
        <translation>OpenGL kon niet worden gestart; het bewegende voorbeeld werkt niet</translation>
    </message>
</context>
<context>
    <name>hx::Properties</name>
    <message>
        <source>Simulator link dropped: the server sent a message that answers no request</source>
        <translation>Verbinding met de simulator verbroken: de server stuurde een bericht dat op geen enkel verzoek antwoordt</translation>
    </message>
    <message>
        <source>latitude</source>
        <translation>breedtegraad</translation>
    </message>
    <message>
        <source>longitude</source>
        <translation>lengtegraad</translation>
    </message>
    <message>
        <source>heading</source>
        <translation>heading</translation>
    </message>
    <message>
        <source>Coordinate</source>
        <translation>Coördinaat</translation>
    </message>
    <message>
        <source>Read position from FS</source>
        <translation>Positie uit FS lezen</translation>
    </message>
    <message>
        <source>Write position to FS</source>
        <translation>Positie naar FS schrijven</translation>
    </message>
    <message>
        <source>Read %1 from FS</source>
        <translation>%1 uit FS lezen</translation>
    </message>
    <message>
        <source>Write %1 to FS</source>
        <translation>%1 naar FS schrijven</translation>
    </message>
</context>
<context>
    <name>hx::PropertyModel</name>
    <message>
        <source>(different values)</source>
        <translation>(verschillende waarden)</translation>
    </message>
</context>
<context>
    <name>hx::PropertySchema</name>
    <message>
        <source>Scale value for object that represents the number of meters per unit.  Set to 1.0 for the object to be modeled in meters.</source>
        <translation>Schaal van het object: het aantal meters per eenheid. Zet op 1.0 als het object in meters is gemodelleerd.</translation>
    </message>
    <message>
        <source>Offset along X into the texture sheet for end of this texture</source>
        <translation>Positie langs X in het textuurvel voor het einde van deze textuur</translation>
    </message>
    <message>
        <source>Offset along Z into the texture sheet for end of this texture</source>
        <translation>Positie langs Z in het textuurvel voor het einde van deze textuur</translation>
    </message>
    <message>
        <source>Offset into the texture sheet for end of this texture</source>
        <translation>Positie in het textuurvel voor het einde van deze textuur</translation>
    </message>
    <message>
        <source>Latitude of object </source>
        <translation>Breedtegraad van het object</translation>
    </message>
    <message>
        <source>Longitude of object</source>
        <translation>Lengtegraad van het object</translation>
    </message>
    <message>
        <source>Altitude of object</source>
        <translation>Hoogte van het object</translation>
    </message>
    <message>
        <source>Boolean indicating whether altitude is AGL or MSL</source>
        <translation>Geeft aan of de hoogte AGL (boven de grond) of MSL (boven zeeniveau) is</translation>
    </message>
    <message>
        <source>Pitch applied to object</source>
        <translation>Pitch (kanteling voor-achter) van het object</translation>
    </message>
    <message>
        <source>Bank applied to object</source>
        <translation>Bank (kanteling opzij) van het object</translation>
    </message>
    <message>
        <source>Heading applied to object</source>
        <translation>Heading (richting) van het object</translation>
    </message>
    <message>
        <source>Image complexity</source>
        <translation>Beeldcomplexiteit</translation>
    </message>
    <message>
        <source>Params for the effect</source>
        <translation>Parameters voor het effect</translation>
    </message>
    <message>
        <source>ID of texture to use on bottom layer</source>
        <translation>ID van de textuur voor de onderste laag</translation>
    </message>
    <message>
        <source>ID of texture to use on roof</source>
        <translation>ID van de textuur voor het dak</translation>
    </message>
    <message>
        <source>ID of texture to use on top layer</source>
        <translation>ID van de textuur voor de bovenste laag</translation>
    </message>
    <message>
        <source>ID of texture to use on window layer</source>
        <translation>ID van de textuur voor de vensterlaag</translation>
    </message>
    <message>
        <source>ID of texture to use on gable</source>
        <translation>ID van de textuur voor de gevelspits</translation>
    </message>
    <message>
        <source>ID of texture to use on face</source>
        <translation>ID van de textuur voor de gevel</translation>
    </message>
    <message>
        <source>Size of base along latitudinal axis</source>
        <translation>Maat van de basis langs de breedte-as</translation>
    </message>
    <message>
        <source>Size of base along longitundinal axis</source>
        <translation>Maat van de basis langs de lengte-as</translation>
    </message>
    <message>
        <source>Height of the ‘bottom’ layer in meters.</source>
        <translation>Hoogte van de ‘onderste’ laag in meters.</translation>
    </message>
    <message>
        <source>Size of the top along latitudinal axis</source>
        <translation>Maat van de bovenkant langs de breedte-as</translation>
    </message>
    <message>
        <source>Height of the top section in meters</source>
        <translation>Hoogte van het bovenste deel in meters</translation>
    </message>
    <message>
        <source>Size of the top along longitudinal axis</source>
        <translation>Maat van de bovenkant langs de lengte-as</translation>
    </message>
    <message>
        <source>Height of the ‘Window’ layer in meters</source>
        <translation>Hoogte van de ‘venster’laag in meters</translation>
    </message>
    <message>
        <source>Height of peak in the center of the building roof</source>
        <translation>Hoogte van de nok in het midden van het dak</translation>
    </message>
    <message>
        <source>Number of building sides</source>
        <translation>Aantal zijden van het gebouw</translation>
    </message>
    <message>
        <source>Boolean indicating whether the building should be shaded to give the appearance of being round.</source>
        <translation>Geeft aan of het gebouw zo wordt gearceerd dat het rond lijkt.</translation>
    </message>
    <message>
        <source>Ending offset in the texture sheet for the window texture</source>
        <translation>Eindpositie in het textuurvel voor de venstertextuur</translation>
    </message>
    <message>
        <source>Offset along Y into the texture sheet for end of this texture</source>
        <translation>Positie langs Y in het textuurvel voor het einde van deze textuur</translation>
    </message>
    <message>
        <source>Type of roof for the Rectangular GenericBuilding</source>
        <translation>Daktype van het rechthoekige generieke gebouw</translation>
    </message>
    <message>
        <source>User comment for object</source>
        <translation>Eigen opmerking bij het object</translation>
    </message>
</context>
<context>
    <name>hx::Startup</name>
    <message>
        <source>config.xml has no %1 element</source>
        <translation>config.xml heeft geen element %1</translation>
    </message>
    <message>
        <source>FSUIPC was not found on your system, communication with FS will not be possible</source>
        <translation>FSUIPC is niet gevonden op uw systeem; communicatie met FS is niet mogelijk</translation>
    </message>
    <message>
        <source>Creating internal objects and variables</source>
        <translation>Interne objecten en variabelen aanmaken</translation>
    </message>
    <message>
        <source>Reading configuration</source>
        <translation>Configuratie lezen</translation>
    </message>
    <message>
        <source>Docking windows</source>
        <translation>Vensters koppelen</translation>
    </message>
    <message>
        <source>Reading available objects</source>
        <translation>Beschikbare objecten lezen</translation>
    </message>
    <message>
        <source>Checking for runtime files</source>
        <translation>Runtimebestanden controleren</translation>
    </message>
    <message>
        <source>Initializing generic building preview</source>
        <translation>Voorbeeld van generieke gebouwen voorbereiden</translation>
    </message>
    <message>
        <source>%1 is not docked</source>
        <translation>%1 is niet gekoppeld</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Versie %1</translation>
    </message>
    <message>
        <source>The Halvoret XML developers</source>
        <translation>De ontwikkelaars van Halvoret XML</translation>
    </message>
</context>
<context>
    <name>hx::Status</name>
    <message>
        <source>Dockable</source>
        <translation>Koppelbaar</translation>
    </message>
    <message>
        <source>FSUIPC failed</source>
        <translation>FSUIPC mislukt</translation>
    </message>
    <message>
        <source>FSUIPC OK</source>
        <translation>FSUIPC OK</translation>
    </message>
</context>
<context>
    <name>hx::ToolForm</name>
    <message>
        <source>RijksDriehoeks coordinates:</source>
        <translation>RijksDriehoekscoördinaten:</translation>
    </message>
    <message>
        <source>Write to properties</source>
        <translation>Naar de eigenschappen schrijven</translation>
    </message>
    <message>
        <source>Method</source>
        <translation>Methode</translation>
    </message>
    <message>
        <source>Min:</source>
        <translation>Min:</translation>
    </message>
    <message>
        <source>Max:</source>
        <translation>Max:</translation>
    </message>
    <message>
        <source>Selected objects only</source>
        <translation>Alleen geselecteerde objecten</translation>
    </message>
    <message>
        <source>Randomize!</source>
        <translation>Willekeurig!</translation>
    </message>
    <message>
        <source>Select the objects of which you want the scale to be randomized between the values given above:</source>
        <translation>Kies de objecten waarvan de schaal een willekeurige waarde tussen de bovenstaande grenzen moet krijgen:</translation>
    </message>
</context>
<context>
    <name>hx::Undo</name>
    <message>
        <source>the folder takes no files</source>
        <translation>de map neemt geen bestanden aan</translation>
    </message>
    <message>
        <source>another Halvoret XML uses it</source>
        <translation>een andere Halvoret XML gebruikt hem</translation>
    </message>
    <message>
        <source>its lock file cannot be written</source>
        <translation>het vergrendelbestand kan niet worden geschreven</translation>
    </message>
    <message>
        <source>Undo snapshots cannot be kept in %1 (%2); this run keeps them in %3.</source>
        <translation>Momentopnamen voor ongedaan maken kunnen niet in %1 worden bewaard (%2); deze sessie bewaart ze in %3.</translation>
    </message>
    <message>
        <source>Undo is not available: snapshots cannot be kept in %1 (%2) nor in a private folder. Changes are made without undo.</source>
        <translation>Ongedaan maken is niet beschikbaar: momentopnamen kunnen niet in %1 (%2) en ook niet in een eigen map worden bewaard. Wijzigingen worden zonder ongedaan maken uitgevoerd.</translation>
    </message>
    <message>
        <source>Undo add object</source>
        <translation>Object toevoegen ongedaan maken</translation>
    </message>
    <message>
        <source>Undo remove object</source>
        <translation>Object verwijderen ongedaan maken</translation>
    </message>
    <message>
        <source>Undo change parameter</source>
        <translation>Parameterwijziging ongedaan maken</translation>
    </message>
    <message>
        <source>Undo add MDL object</source>
        <translation>MDL-object toevoegen ongedaan maken</translation>
    </message>
    <message>
        <source>Undo remove MDL object</source>
        <translation>MDL-object verwijderen ongedaan maken</translation>
    </message>
    <message>
        <source>The undo history is full (%1 steps). Save the file and open it again to go on editing; the change was not made.</source>
        <translation>De geschiedenis voor ongedaan maken is vol (%1 stappen). Sla het bestand op en open het opnieuw om verder te werken; de wijziging is niet uitgevoerd.</translation>
    </message>
    <message>
        <source>The change was not made: its undo snapshot could not be written.
%1</source>
        <translation>De wijziging is niet uitgevoerd: de momentopname voor ongedaan maken kon niet worden geschreven.
%1</translation>
    </message>
    <message>
        <source>The last change cannot be undone: %1 could not be read (%2).</source>
        <translation>De laatste wijziging kan niet ongedaan worden gemaakt: %1 kon niet worden gelezen (%2).</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Ongedaan maken</translation>
    </message>
</context>
<context>
    <name>hx::Validation</name>
    <message>
        <source>The model file %1 does not exist: restore it there, or remove this local model and add it again from where it is now.</source>
        <translation>Het modelbestand %1 bestaat niet: zet het daar terug, of verwijder dit lokale model en voeg het opnieuw toe vanaf de plek waar het nu staat.</translation>
    </message>
    <message>
        <source>No object uses the local model %1: place it, or remove the declaration.</source>
        <translation>Geen enkel object gebruikt het lokale model %1: plaats het, of verwijder de declaratie.</translation>
    </message>
    <message>
        <source>%1 has no %2 attribute, which the compiler needs: add it.</source>
        <translation>%1 heeft geen attribuut %2, dat de compiler nodig heeft: voeg het toe.</translation>
    </message>
    <message>
        <source>%1 &quot;%2&quot; is not a whole number: write it with digits only.</source>
        <translation>%1 &quot;%2&quot; is geen geheel getal: schrijf het met alleen cijfers.</translation>
    </message>
    <message>
        <source>%1 &quot;%2&quot; is not a number: write it with digits and &quot;.&quot; as the decimal point.</source>
        <translation>%1 &quot;%2&quot; is geen getal: schrijf het met cijfers en een &quot;.&quot; als decimaalteken.</translation>
    </message>
    <message>
        <source>%1 is %2, outside %3 to %4: enter a value from %3 to %4.</source>
        <translation>%1 is %2, buiten %3 tot en met %4: vul een waarde van %3 tot en met %4 in.</translation>
    </message>
    <message>
        <source>%1 is %2: enter a value greater than 0.</source>
        <translation>%1 is %2: vul een waarde groter dan 0 in.</translation>
    </message>
    <message>
        <source>%1 is %2: enter %3 or more.</source>
        <translation>%1 is %2: vul %3 of meer in.</translation>
    </message>
    <message>
        <source>%1 is %2, not in the texture tables: enter a texture ID from %3 to %4.</source>
        <translation>%1 is %2, niet in de textuurtabellen: vul een textuur-ID van %3 tot en met %4 in.</translation>
    </message>
    <message>
        <source>alt &quot;%1&quot; is neither a number nor a number followed by M (metres) or F (feet): write it like 12.5M or 40F.</source>
        <translation>alt &quot;%1&quot; is geen getal en ook geen getal gevolgd door M (meter) of F (voet): schrijf het als 12.5M of 40F.</translation>
    </message>
    <message>
        <source>The GUID &quot;%1&quot; is not 32 hex digits: copy it again from its library (braces and dashes may stay).</source>
        <translation>De GUID &quot;%1&quot; bestaat niet uit 32 hexadecimale cijfers: kopieer hem opnieuw uit zijn bibliotheek (accolades en streepjes mogen blijven).</translation>
    </message>
    <message>
        <source>No library in the catalogue holds the object %1: add its library, or check the GUID (the simulator may still know it).</source>
        <translation>Geen bibliotheek in de catalogus bevat het object %1: voeg de bibliotheek toe, of controleer de GUID (de simulator kan het object toch kennen).</translation>
    </message>
    <message>
        <source>The effect %1 is not in the simulator&apos;s effects folder: copy the effect file there, or correct the name.</source>
        <translation>Het effect %1 staat niet in de effectenmap van de simulator: kopieer het effectbestand daarheen, of verbeter de naam.</translation>
    </message>
    <message>
        <source>The same object as row %1, at the same position and heading: remove one of them if it was placed twice by accident.</source>
        <translation>Hetzelfde object als rij %1, op dezelfde positie en met dezelfde heading: verwijder er een als het per ongeluk twee keer is geplaatst.</translation>
    </message>
    <message>
        <source>%1 km from the middle of the file&apos;s objects (%2, %3): check lat and lon for a typing mistake.</source>
        <translation>%1 km van het midden van de objecten in het bestand (%2, %3): controleer lat en lon op een tikfout.</translation>
    </message>
    <message>
        <source>%1 cannot be read: %2 (line %3, column %4). Correct it in a text editor.</source>
        <translation>%1 kan niet worden gelezen: %2 (regel %3, kolom %4). Verbeter het in een teksteditor.</translation>
    </message>
    <message>
        <source>No problems</source>
        <translation>Geen problemen</translation>
    </message>
    <message>
        <source>%1 error</source>
        <translation>%1 fout</translation>
    </message>
    <message>
        <source>%1 errors</source>
        <translation>%1 fouten</translation>
    </message>
    <message>
        <source>%1 warning</source>
        <translation>%1 waarschuwing</translation>
    </message>
    <message>
        <source>%1 warnings</source>
        <translation>%1 waarschuwingen</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <translation>%1, %2</translation>
    </message>
    <message>
        <source>Severity</source>
        <translation>Ernst</translation>
    </message>
    <message>
        <source>Code</source>
        <translation>Code</translation>
    </message>
    <message>
        <source>Row</source>
        <translation>Rij</translation>
    </message>
    <message>
        <source>Object</source>
        <translation>Object</translation>
    </message>
    <message>
        <source>Message</source>
        <translation>Melding</translation>
    </message>
    <message>
        <source>%1 (line %2 of the saved file)</source>
        <translation>%1 (regel %2 van het opgeslagen bestand)</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fout</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Waarschuwing</translation>
    </message>
    <message>
        <source>%1 at line %2</source>
        <translation>%1 op regel %2</translation>
    </message>
</context>
<context>
    <name>hx::Windows</name>
    <message>
        <source>Coordinate conversion</source>
        <translation>Coördinaten omrekenen</translation>
    </message>
    <message>
        <source>Scale randomizer</source>
        <translation>Schaal willekeurig</translation>
    </message>
    <message>
        <source>Properties</source>
        <translation>Eigenschappen</translation>
    </message>
    <message>
        <source>Available objects</source>
        <translation>Beschikbare objecten</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Voorbeeld</translation>
    </message>
    <message>
        <source>Compile log</source>
        <translation>Compilatielogboek</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Sluiten</translation>
    </message>
    <message>
        <source>Map</source>
        <translation>Kaart</translation>
    </message>
    <message>
        <source>Problems</source>
        <translation>Problemen</translation>
    </message>
</context>
</TS>
