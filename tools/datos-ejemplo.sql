-- Sample records for screenshots of the lists.
INSERT INTO TIPO (TIPO, DESCR, ATR01, ATR02, FUE01, FUE02) VALUES
 ('CAL', 'Calibrador vernier', 'Limpieza', 'Juego de mordazas', 'Resolución', 'Temperatura'),
 ('MIC', 'Micrómetro de exteriores', 'Planitud de topes', 'Trinquete', 'Resolución', 'Paralelismo'),
 ('IND', 'Indicador de carátula', 'Aguja', 'Retorno', 'Resolución', 'Histéresis');
INSERT INTO INST (INSTCLAVE, INSTDESCR, INSTMARCA, INSTMODEL, INSTSERIE, INSTRESOL, INSTASIGN, INSTLOCAL, INSTCLASI,
                  INSTRCALM, INSTRCALD, INSTULCAL, INSTPRCAL, INSTDISPC, INSTRKEMM, INSTRKEMD, INSTULKEM, INSTPRKEM, INSTDISPO) VALUES
 ('CAL-001', 'Calibrador 0-150 mm', 'Norte', 'CV-150', 'A1123', '0.02 mm', 'Laura Ibarra', 'Metrología', 'CAL', 12, 0, date('now','-11 months'), date('now','+20 days'), 'Aceptable', 12, 0, date('now','-2 months'), date('now','+10 months'), 'Aceptable'),
 ('CAL-002', 'Calibrador 0-300 mm', 'Norte', 'CV-300', 'A2281', '0.02 mm', 'Pedro Salas', 'Línea 2', 'CAL', 6, 0, date('now','-7 months'), date('now','-30 days'), 'Aceptable', 12, 0, date('now','-13 months'), date('now','-1 months'), 'Condicional'),
 ('MIC-0112', 'Micrómetro 0-25 mm', 'Sur', 'MX-25', '71283104', '0.001 mm', 'Laura Ibarra', 'Metrología', 'MIC', 12, 0, date('now','-3 months'), date('now','+9 months'), 'Aceptable', 12, 0, date('now','-1 months'), date('now','+11 months'), 'Aceptable'),
 ('MIC-0113', 'Micrómetro 25-50 mm', 'Sur', 'MX-50', '71283388', '0.001 mm', 'Jorge Ruiz', 'Línea 1', 'MIC', 12, 0, date('now','-12 months'), date('now'), 'Aceptable', 6, 0, date('now','-5 months'), date('now','+1 months'), 'Aceptable'),
 ('IND-0045', 'Indicador 0-10 mm', 'Este', 'DI-10', 'Z9931', '0.01 mm', 'Elena Mora', 'Recibo', 'IND', 12, 0, date('now','-6 months'), date('now','+6 months'), 'Aceptable', 12, 0, NULL, NULL, NULL);
INSERT INTO ESTU (ESTUNUMER, ESTUFECHA, ESTUINSTR, ESTUREALI, ESTUPRODU, ESTUCARAC, ESTUUNIDA, ESTUTOLER, ESTUNSIGM, ESTUMETOD,
                  ESTUNOPER, ESTUNMUES, ESTUNINTE, ESTUDECIM, ESTUVEERR, ESTUVOERR, ESTURRERR) VALUES
 ('R-0101', date('now','-2 months'), 'CAL-001', 'Laura Ibarra', 'Eje 4410', 'Diámetro', 'mm', 0.2, 5.15, 'L', 3, 10, 3, 3, 6.2, 3.1, 6.9),
 ('R-0102', date('now','-1 months'), 'MIC-0112', 'Jorge Ruiz', 'Buje 220', 'Espesor', 'mm', 0.05, 5.15, 'A', 3, 10, 3, 4, 12.4, 8.8, 15.2),
 ('R-0103', date('now','-13 months'), 'CAL-002', 'Pedro Salas', 'Flecha 7', 'Longitud', 'mm', 0.1, 5.15, 'L', 2, 10, 2, 3, 24.7, 21.3, 32.6),
 ('R-0104', date('now','-20 days'), 'MIC-0113', 'Elena Mora', 'Eje 4410', 'Diámetro', 'mm', 0.25, 5.15, 'C', 5, 10, 1, 4, NULL, NULL, 18.1);
INSERT INTO BIAS (BiasNUMER, BiasFECHA, BiasINSTR, BiasREALI, BiasPRODU, BiasCARAC, BiasUNIDA, BiasTOLER, BiasVREFE,
                  BiasMETOD, BiasNOPER, BiasNMUES, BiasNINTE, BiasOBSER, BiasDECIM) VALUES
 ('B-0201', date('now','-10 days'), 'MIC-0113', 'Elena Mora', 'Bloque patrón 30 mm', 'Longitud', 'mm', 0.05, 30.002,
  'GC', 1, 10, 3, 'Bloque patrón grado 1, a 20 °C, un intento por turno.', 4),
 ('B-0202', date('now','-4 days'), 'CAL-001', 'Laura Ibarra', 'Bloque patrón 50 mm', 'Longitud', 'mm', 0.2, 50.00,
  'MI', 1, 1, 20, 'Veinte lecturas seguidas del mismo bloque.', 3),
 ('B-0203', date('now','-2 days'), 'MIC-0112', 'Jorge Ruiz', 'Anillo patrón 25 mm', 'Diámetro', 'mm', 0.1, 25.000,
  'T1', 1, 1, 50, 'Cincuenta lecturas seguidas del anillo, a 20 °C, el micrómetro en su soporte.', 3);
INSERT INTO STAB (STABNUMER, STABFECHA, STABINSTR, STABREALI, STABPRODU, STABCARAC, STABUNIDA, STABTOLER, STABNSIGM,
                  STABMETOD, STABNOPER, STABNMUES, STABNINTE, STABOBSER, STABDECIM) VALUES
 ('E-0301', '2026-11-16', 'MIC-0112', 'Jorge Ruiz', 'Patrón de ajuste 25 mm', 'Longitud', 'mm', 0.05, 6.0,
  'XR', 1, 20, 3, 'El mismo patrón cada lunes a las 8:00, a 20 °C, tres lecturas seguidas.', 4);
UPDATE TIPO SET ATR03 = 'Planitud de las puntas', ATR04 = 'Escala legible', ATR05 = 'Tornillo de fijación',
                FUE03 = 'Repetibilidad', FUE04 = 'Bloques patrón'
 WHERE TIPO = 'CAL';
INSERT INTO CALI (CALINUMER, CALIFECHA, CALIINSTR, CALIREALI, CaliPROCE, CaliCOAMB, CaliDOCUM, CALIPRODU, CALICARAC,
                  CALIUNIDA, CALITOLER, CALINMUES, CALININTE, CALIOBSER, CALIDECIM, CaliDGRAL, CaliA01, CaliA02,
                  CaliA03, CaliA04, CaliA05, CaliFCOBE, CaliU01, CaliU02, CaliU03, CaliU04) VALUES
 ('C-0401', '2026-12-08', 'CAL-001', 'Laura Ibarra', 'PC-07 rev. 3', '20 ± 1 °C, 45 % HR', 'Cert. 2291',
  'Bloques patrón grado 1', 'Longitud', 'mm', 0.05, 5, 10,
  'Diez lecturas de cada bloque con las mordazas de exteriores, limpiando el bloque entre lecturas.', 2,
  'Aceptable', 'A', 'A', 'A', 'A', 'A', '2', '0.0058', '0.003', '0.0065', '0.001');
