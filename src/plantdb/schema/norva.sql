-- Shared ERP objects: value lists, host session parameters, permitted companies,
-- error wordings and the server clock.

-- Session tables: value lists (clausula_in) and the host's session parameters
-- (norva_session) hold rows per connection, kept in the connection's TEMP tables by the
-- norva_sessao module that every plant connection registers. A program that opens this file
-- without that module cannot read these two tables: their rows are session scratch, never
-- shared. The columns must match the module's own list.
CREATE VIRTUAL TABLE clausula_in USING norva_sessao(chave INTEGER NOT NULL, numero NUMERIC, data DATE, caracter TEXT);

CREATE VIRTUAL TABLE norva_session USING norva_sessao(name TEXT NOT NULL, c_value TEXT, n_value NUMERIC);

CREATE TABLE empresas_permitidas (
    codigo_empresa  INTEGER NOT NULL PRIMARY KEY
);

-- Wordings of raw error messages: the first pattern (LIKE, by prioridade) that matches wins.
CREATE TABLE mensagem_erro (
    prioridade  INTEGER NOT NULL,
    padrao      TEXT NOT NULL,
    mensagem    TEXT NOT NULL
);

-- The server clock is the machine's clock plus this offset, in days.
CREATE TABLE relogio_servidor (
    deslocamento_dias  REAL NOT NULL DEFAULT 0
);
INSERT INTO relogio_servidor (deslocamento_dias) VALUES (0);

-- Reference wordings for the common engine errors (the plant files', the ERP server's codes
-- and the database server's messages). The raw message stays available to support; the user reads these.
INSERT INTO mensagem_erro (prioridade, padrao, mensagem) VALUES
    (10, '%UNIQUE constraint failed%',
         'Registro duplicado: já existe um registro com esta chave.'),
    (10, '%ORA-00001%', 'Registro duplicado: já existe um registro com esta chave.'),
    (20, '%NOT NULL constraint failed%', 'Um campo obrigatório não foi preenchido.'),
    (20, '%ORA-01400%', 'Um campo obrigatório não foi preenchido.'),
    (30, '%FOREIGN KEY constraint failed%',
         'Operação não permitida: o registro está relacionado a outros dados.'),
    (30, '%ORA-02291%', 'O registro relacionado não foi encontrado.'),
    (30, '%ORA-02292%', 'O registro possui dependentes e não pode ser excluído.'),
    (40, '%CHECK constraint failed%', 'Valor não permitido para um dos campos.'),
    (50, '%no such table%', 'Tabela ou visão inexistente no banco de dados.'),
    (50, '%ORA-00942%', 'Tabela ou visão inexistente no banco de dados.'),
    (55, '%no such column%', 'Coluna inexistente no banco de dados.'),
    (55, '%ORA-00904%', 'Coluna inexistente no banco de dados.'),
    (60, '%syntax error%', 'Erro de sintaxe no comando enviado ao banco de dados.'),
    (70, '%database is locked%',
         'O banco de dados está ocupado por outro processo. Tente novamente em instantes.'),
    (70, '%ORA-00054%',
         'O registro está em uso por outro usuário. Tente novamente em instantes.'),
    (80, '%readonly database%', 'Sem permissão para gravar no banco de dados.'),
    (90, '%not a database%', 'O arquivo não é um banco de dados válido.'),
    (90, '%disk image is malformed%', 'O banco de dados está danificado.'),
    -- The database server's own messages.
    (10, '%duplicate key value violates unique constraint%',
         'Registro duplicado: já existe um registro com esta chave.'),
    (20, '%violates not-null constraint%', 'Um campo obrigatório não foi preenchido.'),
    (30, '%violates foreign key constraint%',
         'Operação não permitida: o registro está relacionado a outros dados.'),
    (40, '%violates check constraint%', 'Valor não permitido para um dos campos.'),
    (50, '%relation "%" does not exist%', 'Tabela ou visão inexistente no banco de dados.'),
    (55, '%column "%" does not exist%', 'Coluna inexistente no banco de dados.'),
    (70, '%could not obtain lock%',
         'O registro está em uso por outro usuário. Tente novamente em instantes.'),
    (80, '%permission denied%', 'Sem permissão para gravar no banco de dados.');
