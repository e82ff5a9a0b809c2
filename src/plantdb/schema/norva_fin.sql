CREATE TABLE cliente (
    codigo_cliente  INTEGER NOT NULL PRIMARY KEY,
    razao_social    TEXT
);
